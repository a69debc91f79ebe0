// Where the model operations send their repaint requests: the view invalidates without
// erasing, and the paint redraws everything.
#pragma once

#include "model/Rect.h"

class RepaintSink {
public:
    virtual ~RepaintSink() = default;
    virtual void InvalidateRect(const Rect& rect) = 0;
    virtual void InvalidateAll() = 0;  // the whole view
};
