#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

// Drives nested modal dialogs: each step waits until its dialog is the active modal one (and
// is ready), then acts from a fresh timer, so an action that opens another dialog does not
// stop the script. A step that does not come within the time-out closes every dialog.
class ModalScript
{
public:
    ModalScript()
    {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this] { tick(); });
    }
    void then(QWidget *dialog, std::function<void()> act, std::function<bool()> ready = {})
    {
        steps.push_back({dialog, std::move(ready), std::move(act)});
    }
    void start()
    {
        clock.start();
        poll.start();
    }
    bool finished() const { return steps.empty() && !timedOut; }

private:
    struct Step
    {
        QWidget *dialog;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (clock.elapsed() > 20000) {
            timedOut = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        if (steps.empty() || modal != steps.front().dialog ||
            (steps.front().ready && !steps.front().ready()))
            return;
        QTimer::singleShot(0, steps.front().act);
        steps.pop_front();
    }

    std::deque<Step> steps;
    QTimer poll;
    QElapsedTimer clock;
    bool timedOut = false;
};

// Runs `action` once on the next modal dialog, when it is up, however slowly the program opens
// it; the one up when this is armed counts only once it has closed, so a step can arm the next
// from inside the dialog before. One that does not come within 20 s fails the test, and the
// modal dialog then up is rejected, so the test does not wait for ever.
inline void whenModal(std::function<void(QDialog *)> action)
{
    auto *poll = new QTimer;
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, [=, action = std::move(action)]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (before && (!before->isVisible() || modal != before))
            before = nullptr;
        auto *dialog = before ? nullptr : qobject_cast<QDialog *>(modal);
        if (dialog && dialog->isVisible()) {
            poll->deleteLater();
            poll->stop();
            action(dialog);
        } else if (waited.elapsed() > 20000) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "no modal dialog was shown within 20 s";
            if (auto *shown = qobject_cast<QDialog *>(modal))
                shown->reject();
        }
    });
    poll->start(30);
}
