#pragma once

#include "ui/ListWindow.h"

class TbjszForm;
class TsfbzszForm;
class TgzbzForm;
class EntryWindow;

// The one list window of the three small registers: classes (kind 1), fee standards (kind 2)
// and salary standards (kind 3), each with its own editor.
class TjbszForm : public ListWindow {
    Q_OBJECT
public:
    TjbszForm(AppContext& ctx, TbjszForm& classEditor, TsfbzszForm& feeEditor, TgzbzForm& salaryEditor,
              QWidget* parent = nullptr);

    // The main window's opener of "班级设置": the classes, ready to be shown.
    bool prepare();
    // Opens the kind's register and shows it in the grid with the kind's caption; false (message
    // shown) when its dataset could not be opened.
    bool prepareKind(int kind);
    // The setting buttons of other windows (a class, fee or salary standard picked there): asks
    // the gate for "班级设置" as the main window does, then opens the kind's register and shows
    // the window modally; returns when it is closed.
    void ShowKind(int kind);

    // 0 until the window is first opened.
    int SettingKind = 0;

    // Each kind opens its own editor; nothing before the window was first opened.
    void SpeedButton1Click() { addRecord(); }
    void SpeedButton2Click() { changeRecord(); }
    void SpeedButton3Click() {
        if (SettingKind != 0) deleteCurrent();
    }

protected:
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Dataset& kindDataset(int kind) const;
    void closeRegisters();

    EntryWindow* editors_[3];
    ListGrid* grids_[3];
};
