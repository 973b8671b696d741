#pragma once

#include <QPixmap>
#include <QWidget>

// The picture behind the main window's work area, always stretched over all of it.
class BackgroundImage : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundImage(QWidget* parent = nullptr);
    void setPixmap(const QPixmap& p);
    const QPixmap& pixmap() const { return pixmap_; }
    bool isBuiltIn() const { return builtIn_; }
    void setBuiltIn();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap pixmap_;
    bool builtIn_ = true;
};
