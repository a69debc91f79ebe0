#!/bin/sh
# Every ctest name is the same in every build: none carries the printed bytes of a
# parameterised case (gtest prints those after "# GetParam() =").
set -eu
if "$1" -N --test-dir "$2" | grep -F "GetParam()"; then
    echo "these ctest names carry a printed parameter"
    exit 1
fi
