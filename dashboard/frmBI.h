#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class QButtonGroup;

#include "DashboardLogic.h"

namespace qz7::dashboard {

// The dashboard's one window: a row of buttons along the top and the embedded browser below.
// Its events go to DashboardLogic; the window only places controls.
class frmBI : public QWidget {
    Q_OBJECT

public:
    // browserWidget is the widget of browser (the same object); the window takes it over as
    // WebBrowser1. Load runs here: the first document is shown at once.
    frmBI(QWidget* browserWidget, Browser& browser, const QString& programFolder, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeControls();
    void placeLoadingNotice();
    void resizeBrowser();
    void showDocument(const QString& buttonName);

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* WebBrowser1 = nullptr;
    // Over the browser from each document's start until its first frame.
    QLabel* lblLoading = nullptr;
    // The document buttons: the one whose chart is shown stays checked.
    QButtonGroup* documentGroup_ = nullptr;

    DashboardLogic logic_;
};

}  // namespace qz7::dashboard
