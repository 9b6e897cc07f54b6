#include "frmAlerter.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desktop/TaskSwitcherHint.h"
#include "runtime/SkipOnError.h"
#include "ui/Twips.h"

namespace qz7::alerter {

using runtime::skipOnError;

namespace {

constexpr int kAlertClientWidth = 4920;  // twips
constexpr int kAlertClientHeight = 3255;
constexpr int kSlideStep = 25;
// Narrower columns are collapsed but present.
constexpr int kCollapsedColumnTwips = 15;
constexpr int kBorderPixels = 1;
// Unpaced, a slide of some 150 steps ends before the screen has shown it.
constexpr int kMinimumStepMilliseconds = 4;

// The list's columns: header and width in twips. The narrow ones are collapsed but present.
const struct {
    const char* header;
    int width;
} kAlertColumns[kAlertColumnCount] = {
    {"Company Name", 0},    {"Company Name", 1000}, {"DTSID", 10},        {"Branch", 1000}, {"Command Name", 2000},
    {"Command Name2", 10},  {"Command Code", 10},   {"User Name", 10},    {"Note", 4000},
};

// The primary screen's full geometry with its logical DPI: the slide's frame of reference.
struct ScreenFrame {
    QRect pixels;
    int dpiX = 96;
    int dpiY = 96;
};

ScreenFrame primaryScreenFrame() {
    ScreenFrame frame;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.pixels = screen->geometry();
        frame.dpiX = qRound(screen->logicalDotsPerInchX());
        frame.dpiY = qRound(screen->logicalDotsPerInchY());
    }
    return frame;
}

}  // namespace

void paceSlideStep() {
    QEventLoop step;
    QTimer::singleShot(kMinimumStepMilliseconds, Qt::PreciseTimer, &step, &QEventLoop::quit);
    QCoreApplication::processEvents();
    step.exec();
}

frmAlerter::frmAlerter(AlertWindowParts parts, QWidget* parent)
    // A notification's frame: the window draws its own slim border, caption and close box, so no
    // window manager adds minimize or maximize buttons to it.
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      parts_(std::move(parts)) {
    setObjectName(QStringLiteral("frmAlerter"));
    setWindowTitle(QStringLiteral("ZEB Alerter"));
    // Unloaded by its close box: the next run loads a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    // An alert does not take the keyboard from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!parts_.pump) parts_.pump = paceSlideStep;
    createControls();
    keepOutOfTaskSwitcher(*this);
}

frmAlerter::~frmAlerter() = default;

void frmAlerter::createControls() {
    setFixedSize(ui::twipsToPixels(QSize(kAlertClientWidth, kAlertClientHeight), *this));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(kBorderPixels);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->setSpacing(0);
    inside->addLayout(createCaptionBar(frame));

    ListView1 = new QTreeWidget(frame);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setColumnCount(kAlertColumnCount);
    QStringList headers;
    for (const auto& column : kAlertColumns) headers << QString::fromUtf8(column.header);
    ListView1->setHeaderLabels(headers);
    ListView1->header()->setMinimumSectionSize(0);
    ListView1->header()->setStretchLastSection(false);
    for (int i = 0; i < kAlertColumnCount; ++i)
        ListView1->header()->resizeSection(i, ui::twipsToPixelsX(kAlertColumns[i].width, *this));
    inside->addWidget(ListView1);
    connect(ListView1, &QTreeWidget::itemClicked, this, &frmAlerter::ListView1_Click);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &frmAlerter::ListView1_Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &frmAlerter::ListView1_DblClick);

    Timer1 = parts_.clock.createTimer();
    Timer1->setInterval(6000);
    Timer1->onTimeout([this] { Timer1_Timer(); });
}

QHBoxLayout* frmAlerter::createCaptionBar(QWidget* frame) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 2, 2);
    auto* caption = new QLabel(windowTitle(), frame);
    caption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* closeBox = new QToolButton(frame);
    closeBox->setObjectName(QStringLiteral("cmdClose"));
    closeBox->setText(QStringLiteral("\u2715"));
    closeBox->setToolTip(QStringLiteral("Close"));
    closeBox->setAutoRaise(true);
    connect(closeBox, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(caption);
    bar->addStretch();
    bar->addWidget(closeBox);
    return bar;
}

// The shown columns take the width of their header and texts, and the window grows to hold them,
// up to half the screen; beyond that the widest column gives way (down to its header's width) and
// its text ends in "…". Every text is also whole in its tool tip.
void frmAlerter::fitColumns() {
    QHeaderView& header = *ListView1->header();
    const QAbstractItemView& view = *ListView1;
    // The list's frame, the window's border and the margins inside it.
    int needed = 2 * ListView1->frameWidth() + 2 * (kBorderPixels + 1);
    int widestColumn = kAlertCompanyName;
    for (int i = 0; i < kAlertColumnCount; ++i) {
        if (kAlertColumns[i].width >= kCollapsedColumnTwips) {
            header.resizeSection(i, qMax(header.sectionSizeHint(i), view.sizeHintForColumn(i)));
            if (header.sectionSize(i) > header.sectionSize(widestColumn)) widestColumn = i;
        }
        needed += header.sectionSize(i);
    }
    header.setStretchLastSection(true);
    const int designed = ui::twipsToPixels(QSize(kAlertClientWidth, kAlertClientHeight), *this).width();
    const int widest = qMax(designed, primaryScreenFrame().pixels.width() / 2);
    if (needed > widest) {
        const int column = header.sectionSize(widestColumn);
        const int narrowed = qMax(header.sectionSizeHint(widestColumn), column - (needed - widest));
        header.resizeSection(widestColumn, narrowed);
        needed -= column - narrowed;
    }
    // Headers are never cut while the screen can hold them.
    setFixedWidth(qBound(designed, needed, qMax(designed, primaryScreenFrame().pixels.width())));
}

void frmAlerter::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    unloaded_ = true;
    Timer1->setEnabled(false);
}

void frmAlerter::clearRows() {
    ListView1->clear();
    passwords_.clear();
}

void frmAlerter::addRow(const AlertRow& row) {
    auto* item = new QTreeWidgetItem(ListView1, row.columns);
    item->setData(0, Qt::UserRole, row.key);
    for (int column = 0; column < row.columns.size(); ++column)
        item->setToolTip(column, row.columns[column].trimmed());
    passwords_[row.key] = row.password;
    fitColumns();
}

void frmAlerter::armHideTimer(qint32 milliseconds) {
    if (milliseconds > 0) {
        Timer1->setInterval(milliseconds);
        Timer1->setEnabled(true);
    } else {
        Timer1->setEnabled(false);
    }
}

void frmAlerter::ListView1_Click() {
    if (ListView1->topLevelItemCount() == 0) return;
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) return;
    selectedKey = selected.first()->data(0, Qt::UserRole).toString();
}

void frmAlerter::ListView1_DblClick() {
    ListView1_Click();
    RUNNow();
}

void frmAlerter::RUNNow() {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() != selectedKey) continue;
        AlertRow row;
        row.key = selectedKey;
        for (int column = 0; column < kAlertColumnCount; ++column) row.columns << item->text(column);
        const auto password = passwords_.find(selectedKey);
        if (password != passwords_.end()) row.password = password->second;
        ErpClientStart started = ErpClientStart::NoProgram;
        skipOnError([&] {
            started = startErpClient(row, parts_.commandConnection(), parts_.programFolder, parts_.startProgram);
        });
        if (started == ErpClientStart::PasswordUnreadable && parts_.warn)
            parts_.warn(unreadablePasswordMessage(row.columns[kAlertTaskId]));
        return;
    }
}

void frmAlerter::place() {
    const ScreenFrame screen = primaryScreenFrame();
    move(screen.pixels.topLeft() +
         QPoint(ui::twipsToPixels(left_, screen.dpiX), ui::twipsToPixels(top_, screen.dpiY)));
}

// Title bar and borders included. A window manager tells the frame only some time after the
// window was first shown, so the outer size is read afresh at each step; it is the same all
// along once known.
int frmAlerter::outerHeightInTwips() const {
    return ui::pixelsToTwips(frameGeometry().height(), primaryScreenFrame().dpiY);
}

// A task's right space keeps the whole window on the screen: between 0 and the room beside it.
int frmAlerter::leftInTwips() const {
    const ScreenFrame screen = primaryScreenFrame();
    const int room = ui::pixelsToTwips(screen.pixels.width(), screen.dpiX) -
                     ui::pixelsToTwips(frameGeometry().width(), screen.dpiX);
    return room - std::clamp(rightSpace, 0, std::max(0, room));
}

// A task's bottom space never lifts the window above the screen's top (each 25 twips more is a
// step of the slide); a negative one, which leaves it partly or wholly below, is kept.
int frmAlerter::heldBottomSpace() const {
    const ScreenFrame screen = primaryScreenFrame();
    const int room = ui::pixelsToTwips(screen.pixels.height(), screen.dpiY) - outerHeightInTwips();
    return std::min(bottomSpace, std::max(0, room));
}

void frmAlerter::placeBelowScreen() {
    top_ = ui::pixelsToTwips(primaryScreenFrame().pixels.height(), primaryScreenFrame().dpiY);
    left_ = leftInTwips();
    place();
}

void frmAlerter::DOANI() {
    placeBelowScreen();
    // A run started while the window slides (a tick in the pump) starts its own slide from below
    // the screen; when it ends, this one goes on from wherever the window then stands.
    const QPointer<frmAlerter> self(this);
    const std::function<void()> pump = parts_.pump;  // outlives the window if events unload it
    for (qint64 counter = -qint64(heldBottomSpace()); counter <= outerHeightInTwips(); counter += kSlideStep) {
        top_ -= kSlideStep;
        left_ = leftInTwips();
        place();
        pump();
        if (!self || unloaded_) return;  // closed and unloaded while events ran
    }
}

}  // namespace qz7::alerter
