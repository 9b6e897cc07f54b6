#pragma once

#include <QDialog>
#include <QString>
#include <QtGlobal>

class QLabel;
class QPushButton;
class QFrame;

namespace qz7::alerter {

// The About window: four pages stacked on one another, one shown at a time. The pages are the
// control array Picture1 (frames Picture1_0 to Picture1_3). Each opening is a new window and
// starts at page 0.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    // programFolder is the store folder the version page names.
    explicit frmAbout(QString programFolder, QWidget* parent = nullptr);

    // Hides every page, then shows page PS.
    void ShowPS();

    qint16 PS = 0;  // the page shown

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate() { ShowPS(); }
    void createControls();
    void fillPages();

    void cndNext_Click();
    void cmdBack_Click();
    void Command1_Click();
    void cmdCancel_Click();

    QString programFolder_;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Picture1[4] = {};
    QPushButton* cmdBack = nullptr;
    QPushButton* cndNext = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// The texts of the About pages, 0 to 3, as rich text: what the alerter does, tasks and
// pop-ups, version and stores, help.
QString aboutPageText(int page, const QString& programFolder);

}  // namespace qz7::alerter
