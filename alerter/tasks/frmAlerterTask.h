#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

#include "Clock.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qz7::ui {
class Prompts;
}

namespace qz7::alerter {

struct TaskEntries;

// What the task editor works with.
struct TaskEditorParts {
    ui::Prompts& prompts;
    Clock& clock;                // the moment of a save
    QString alerterConnection;   // the kept AlerterConnection
    QString programFolder;       // config.dat lies there
};

// "Job Task Configure": creates or changes one alert task. Text13 holds the task's number (empty
// for a task not yet saved); FillData loads that task, "Save/Reset" saves it, "Close" closes
// without a question. Controls carry their names as object names; the tab control SSTab1 holds
// the pages "Command" (unavailable), "ZEB Login" (selected) and "Options".
class frmAlerterTask : public QDialog {
    Q_OBJECT

public:
    explicit frmAlerterTask(TaskEditorParts parts, QWidget* parent = nullptr);
    ~frmAlerterTask() override;

    // Fills the controls from the task whose TALTID is the text of Text13. Reports nothing.
    void FillData();

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* Text5 = nullptr;   // TDTSID of the company
    QLineEdit* Text4 = nullptr;   // its name
    QPushButton* Command4 = nullptr;
    QLineEdit* Text6 = nullptr;   // branch code
    QLineEdit* Text7 = nullptr;
    QPushButton* Command7 = nullptr;
    QLineEdit* Text14 = nullptr;  // ERP user name
    QLineEdit* Text1 = nullptr;   // ERP password
    QFrame* Shape1 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Text12 = nullptr;  // Every, minutes
    QLineEdit* Text2 = nullptr;   // bottom space
    QLineEdit* Text8 = nullptr;   // right space
    QLineEdit* Text3 = nullptr;   // auto hide, minutes
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text15 = nullptr;  // last run
    QLineEdit* Text16 = nullptr;  // run count
    QLineEdit* Text13 = nullptr;  // TALTID
    QPushButton* Command1 = nullptr;  // Save/Reset
    QPushButton* Command2 = nullptr;  // Close

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    QWidget* addPage(const char* name, const char* caption);
    template <typename Widget>
    Widget* onTab(QWidget* page, Widget* widget, const char* name, int left, int top, int width, int height);
    void addLabel(QWidget* page, const char* name, const char* caption, int left, int top, int width);
    void placeOnTabs();

    void Command1_Click();
    void Command4_Click();
    bool acceptEvery();
    TaskEntries entries() const;
    void say(const QString& text);

    TaskEditorParts parts_;
    // Controls on the tabs with their places relative to SSTab1, in pixels.
    std::vector<std::pair<QWidget*, QRect>> tabPlaces_;
};

}  // namespace qz7::alerter
