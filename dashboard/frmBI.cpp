#include "frmBI.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>

#include "ui/Twips.h"

namespace qz7::dashboard {

namespace {

// Design sizes: the browser sits under the buttons, the window around it.
constexpr int kBrowserTop = 360;
constexpr int kBrowserWidth = 10215;
constexpr int kBrowserHeight = 6015;
constexpr int kWindowWidth = 10230;
constexpr int kWindowHeight = 6360;
constexpr int kLabelLeft = 7800;
constexpr int kLabelTop = 60;
constexpr int kLabelWidth = 2175;
constexpr int kLabelHeight = 255;
// The least room for a chart under the buttons.
constexpr int kLeastChartHeight = 1500;

}  // namespace

frmBI::frmBI(QWidget* browserWidget, Browser& browser, const QString& programFolder, QWidget* parent)
    : QWidget(parent), WebBrowser1(browserWidget), logic_(browser, programFolder) {
    setObjectName(QStringLiteral("frmBI"));
    setWindowTitle(QStringLiteral("BI Dashboard (Alpha Test, please note BI Licensed not include in ERP Licensed)"));
    // The captions were fitted to the buttons in an 8 point face.
    QFont face = font();
    face.setPointSize(8);
    setFont(face);
    placeControls();
    browser.whenDrawn([this] { lblLoading->hide(); });
    lblLoading->show();
    logic_.load();
    if (QAbstractButton* first = documentGroup_->buttons().value(0)) {
        first->setChecked(true);
        first->setFocus();
    }
}

// A document button: the loading notice covers the browser until the new chart has drawn.
void frmBI::showDocument(const QString& buttonName) {
    const DocumentButton* button = findButton(buttonName);
    if (!button || !button->document) return logic_.click(buttonName);
    lblLoading->show();
    lblLoading->raise();
    logic_.click(buttonName);
}

// Tab and Shift+Tab go round the row of buttons; the chart never takes the focus.
bool frmBI::focusNextPrevChild(bool next) {
    const QList<QPushButton*> row{Command1, Command2, Command4, Command5, Command6, Command7, Command3};
    const int at = static_cast<int>(row.indexOf(qobject_cast<QPushButton*>(focusWidget())));
    const int count = static_cast<int>(row.size());
    const int to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
    row.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// A button with the focus takes Enter as well as Space.
void frmBI::keyPressEvent(QKeyEvent* event) {
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        button->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmBI::placeControls() {
    const struct {
        const char* name;
        QPushButton* frmBI::*member;
    } members[] = {{"Command1", &frmBI::Command1}, {"Command2", &frmBI::Command2}, {"Command3", &frmBI::Command3},
                   {"Command4", &frmBI::Command4}, {"Command5", &frmBI::Command5}, {"Command6", &frmBI::Command6},
                   {"Command7", &frmBI::Command7}};
    documentGroup_ = new QButtonGroup(this);
    for (const DocumentButton& entry : documentButtons()) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), this);
        const QString name = QLatin1String(entry.name);
        button->setObjectName(name);
        button->setGeometry(ui::twipsRect(entry.left, 0, entry.width, kButtonHeightTwips, *this));
        connect(button, &QPushButton::clicked, this, [this, name] { showDocument(name); });
        if (entry.document) {
            button->setCheckable(true);
            documentGroup_->addButton(button);
        }
        for (const auto& m : members)
            if (name == QLatin1String(m.name)) this->*m.member = button;
    }

    Label1 = new QLabel(QStringLiteral("Require Flash Player install"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: black"));
    // Never narrower than the design width, and wide enough for the note in the face at hand.
    QRect label = ui::twipsRect(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight, *this);
    label.setWidth(std::max(label.width(), Label1->sizeHint().width()));
    Label1->setGeometry(label);

    WebBrowser1->setParent(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(ui::twipsRect(0, kBrowserTop, kBrowserWidth, kBrowserHeight, *this));

    placeLoadingNotice();
    // Narrower than the row of buttons and the note, the window would cut buttons off.
    setMinimumSize(std::max(label.right(), Command3->geometry().right()) + 1,
                   ui::twipsToPixels(QSize(0, kBrowserTop + kLeastChartHeight), *this).height());
    resize(ui::twipsToPixels(QSize(kWindowWidth, kWindowHeight), *this));
}

void frmBI::placeLoadingNotice() {
    lblLoading = new QLabel(QStringLiteral("Loading chart…"), this);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    lblLoading->setAlignment(Qt::AlignCenter);
    lblLoading->setAutoFillBackground(true);
    QFont large = lblLoading->font();
    large.setPointSize(14);
    lblLoading->setFont(large);
    lblLoading->hide();
}

void frmBI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeBrowser();
    // The notice covers what is seen of the browser: from its top to the window's lower edge.
    const QPoint top = WebBrowser1->pos();
    lblLoading->setGeometry(top.x(), top.y(), width() - top.x(), height() - top.y());
    lblLoading->raise();
}

// The window's outer size, frame and title bar included, as the sizing rule wants it.
void frmBI::resizeBrowser() {
    const QSize outer = frameGeometry().size();
    logic_.resize(ui::pixelsToTwipsX(outer.width(), *this), ui::pixelsToTwipsY(outer.height(), *this));
}

}  // namespace qz7::dashboard
