#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

// Walks the program through a list of steps while it runs: open a window, wait until it has been
// shown and painted, take its picture (frame included) from the screen, close it. The steps of a
// scene whose window never shows (a module this build lacks) are skipped, with a note, and the walk
// goes on with the next scene.
class ShotWalk : public QObject {
public:
    explicit ShotWalk(QString outFolder);

    // A scene's steps; scene names nest with '/', so "fees/entry" goes when "fees" fails.
    void act(const QString& scene, std::function<void()> action);
    void waitFor(const QString& scene, const QString& window);
    void shoot(const QString& scene, const QString& window, const QString& file);
    void close(const QString& scene, const QString& window);

    void start();
    // The pictures written and the scenes skipped, for the script's summary.
    QStringList written, skipped;

    static QWidget* window(const QString& objectName);

private:
    struct Step {
        enum Kind { Act, Wait, Shoot, Close } kind;
        QString scene, window, file;
        std::function<void()> action;
    };
    void tick();
    static bool shoot(QWidget* w, const QString& path);
    void finish();
    bool inSkipped(const QString& scene) const;

    QString out_;
    QList<Step> steps_;
    qsizetype at_ = 0;
    QTimer timer_;
    QElapsedTimer waiting_;
    QStringList failedScenes_;
    QStringList failedWrites_;
};
