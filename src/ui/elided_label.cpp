/*
 * Reports its minimum width as both wanted widths, so layouts never widen the label for its text,
 * and paints the text on one line, elided in the middle to fit the contents rectangle.
 */
#include "ui/elided_label.h"

#include <QPainter>

QSize ElidedLabel::sizeHint() const
{
    return {minimumWidth(), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
}
