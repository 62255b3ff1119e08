#pragma once

#include <QLabel>

// A one-line label that shows as much of its text as fits, cut in the middle with "…", and
// asks for no more room than it is given; text() stays whole, for the tooltip and for tests.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
