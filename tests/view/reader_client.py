#!/usr/bin/python3
"""A small screen-reader client on AT-SPI: reads the program's accessible tree, waits for
an element, runs an element's action.

  reader_client.py tree PID                  prints the switch view's tree
  reader_client.py wait PID NAME [SECONDS]   waits until an element has that name
  reader_client.py do PID NAME ACTION        runs the action of the element with that name
  reader_client.py listen PID SECONDS        prints the name and focus events it hears
"""
import sys
import time

import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402


def app_of(pid, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    raise SystemExit(f'no accessible application of process {pid}')


def walk(node, depth=0):
    yield node, depth
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def view_of(app, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        for node, _ in walk(app):
            if node.get_name() == 'Switch':
                return node
        time.sleep(0.2)
    raise SystemExit('no switch view in the tree')


def states(node):
    s = node.get_state_set()
    wanted = [('focusable', Atspi.StateType.FOCUSABLE), ('focused', Atspi.StateType.FOCUSED),
              ('selected', Atspi.StateType.SELECTED), ('unavailable', None)]
    out = []
    for word, state in wanted:
        if state is None:
            if not s.contains(Atspi.StateType.ENABLED):
                out.append(word)
        elif s.contains(state):
            out.append(word)
    return out


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(i) for i in range(action.get_n_actions())]


def find(view, name):
    for node, _ in walk(view):
        if node.get_name() == name:
            return node
    return None


def main(argv):
    command, pid = argv[1], int(argv[2])
    view = view_of(app_of(pid))
    if command == 'tree':
        for node, depth in walk(view):
            line = '  ' * depth + f'{node.get_role_name()}: "{node.get_name()}"'
            if states(node):
                line += ' [' + ', '.join(states(node)) + ']'
            if actions(node):
                line += ' actions: ' + '; '.join(actions(node))
            description = node.get_description()
            if description:
                line += f' ({description})'
            print(line)
    elif command == 'wait':
        seconds = float(argv[4]) if len(argv) > 4 else 10
        end = time.time() + seconds
        while time.time() < end:
            if find(view, argv[3]) is not None:
                print(f'found "{argv[3]}"')
                return 0
            time.sleep(0.2)
        print(f'no element named "{argv[3]}"', file=sys.stderr)
        return 1
    elif command == 'do':
        node = find(view, argv[3])
        if node is None:
            print(f'no element named "{argv[3]}"', file=sys.stderr)
            return 1
        action = node.get_action_iface()
        names = actions(node)
        if argv[4] not in names:
            print(f'"{argv[3]}" offers {names}, not "{argv[4]}"', file=sys.stderr)
            return 1
        action.do_action(names.index(argv[4]))
        print(f'ran "{argv[4]}" on "{argv[3]}"')
    elif command == 'listen':
        def heard(event):
            print(f'{event.type}: "{event.source.get_name()}"', flush=True)
        listener = Atspi.EventListener.new(heard)
        for kind in ('object:property-change:accessible-name', 'object:state-changed:focused', 'focus:'):
            listener.register(kind)
        end = time.time() + float(argv[3])
        context = GLib.MainContext.default()
        while time.time() < end:
            context.iteration(False)
            time.sleep(0.01)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
