#pragma once

#include "Engine/colour.h"

#include <QColor>

// The toolkit-free rules' colour as the toolkit's, where a window draws it.
inline QColor toQColor(Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}
