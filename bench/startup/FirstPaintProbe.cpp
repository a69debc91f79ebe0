// A Qt generic plugin that ends the program once a top-level window has been exposed and
// painted, so that the time from start to the first paint can be taken from outside: it
// leaves at once, without the exit hooks, which are no part of starting.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

namespace {

class FirstPaintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The backing store flushes the first frame of a window on UpdateRequest or
        // Expose; the exit is queued so that this paint completes.
        if ((event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->isExposed() && !done_) {
                done_ = true;
                QTimer::singleShot(0, [] { std::_Exit(0); });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace

class FirstPaintProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintProbe.json")

public:
    QObject* create(const QString&, const QString&) override {
        auto* filter = new FirstPaintFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }
};

#include "FirstPaintProbe.moc"
