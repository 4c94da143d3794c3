#pragma once
// The busy animation: a translucent layer over a window with a turning ring of dots and a short
// caption ("Carregando a lista..."). It follows its window's size, and its timer keeps it turning while
// WaitUntil() runs a local event loop for a synchronous call.

#include <QString>
#include <QTimer>
#include <QWidget>

namespace qtview {

class TBusyOverlay : public QWidget {
public:
    // Covers `window` (its parent) once Start() is called.
    explicit TBusyOverlay(QWidget* window);

    void Start(const QString& caption);
    void Stop();
    bool Running() const { return timer_.isActive(); }
    QString Caption() const { return caption_; }
    // The animation step shown, advancing with each tick of the timer.
    int Frame() const { return frame_; }

    static constexpr int kDots = 12;
    static constexpr int kTickMs = 80;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cover();

    QString caption_;
    QTimer timer_;
    int frame_ = 0;
};

}  // namespace qtview
