/*
 * Borderless save/load name dialog. The constructor builds a background, heading, name field, file
 * list and three buttons from design twips scaled per axis, and creates the hand folder; on first
 * show, activate fills the list and proposes a name. Editing the name turns OK and Delete on or
 * off together through handNameButtonsEnabled. OK checks the name with checkHandName and asks
 * before overwriting; Delete removes a file and reloads the list. chosen_ holds the trimmed name
 * after accept and is cleared on every reject path. Because the window has no frame, presses on
 * the background or the heading drag it, through an event filter.
 */
#include "windows/form_save2.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <system_error>

#include "replay/hand_names.h"
#include "windows/message_boxes.h"
#include "windows/window_fit.h"

namespace rummy {

namespace fs = std::filesystem;

namespace {

int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// The background: our own picture "save.crd" in the program folder, or a
// plain panel drawn here when it is missing.
QPixmap backgroundPicture(const QSize& size) {
    // The picture is looked up in the application's directory, not in the hands folder, and is
    // stretched to the dialog size without keeping its aspect ratio.
    QPixmap file(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("save.crd")));
    if (!file.isNull()) return file.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap p(size);
    QPainter g(&p);
    QLinearGradient grad(0, 0, size.width(), size.height());
    grad.setColorAt(0, QColor(0x6b, 0x3a, 0x1e));
    grad.setColorAt(1, QColor(0x3c, 0x1f, 0x0e));
    g.fillRect(p.rect(), grad);
    g.setPen(QPen(QColor(0xd9, 0xb3, 0x6c), 3));
    // The 3 px border is inset so that it stays wholly inside the pixmap.
    g.drawRect(p.rect().adjusted(2, 2, -3, -3));
    return p;
}

}  // namespace

FormSave2::FormSave2(HandDialog mode, fs::path folder, const ScreenGeometry& g, MessageBoxes& boxes,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      mode_(mode),
      folder_(std::move(folder)),
      boxes_(boxes) {
    setObjectName(QStringLiteral("formSave2"));
    setWindowTitle(QString::fromStdString(handDialogCaption(mode)));
    setModal(true);
    const double sx = g.scaleX;
    const double sy = g.scaleY;
    // Left and width scale by sx, top and height by sy; width and height are kept at 1 px or more,
    // so no widget ends up empty.
    auto rect = [&](int l, int t, int w, int h) {
        return QRect(px(l * sx), px(t * sy), std::max(1, px(w * sx)), std::max(1, px(h * sy)));
    };
    const QSize size(px(4275 * sx), px(5130 * sy));

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(QRect(QPoint(0, 0), size));
    image1_->setPixmap(backgroundPicture(size));
    image1_->setScaledContents(true);

    QFont f(QStringLiteral("Sans Serif"));
    // 8.25 points at 96 per inch times sx, at least 8 px; the heading uses 12 points (16 px at
    // scale 1), at least 9 px.
    f.setPixelSize(std::max(8, static_cast<int>(std::lround(8.25 * 96 / 72 * sx))));
    QFont headFont = f;
    headFont.setBold(true);
    headFont.setPixelSize(std::max(9, static_cast<int>(std::lround(12 * 96 / 72 * sx))));

    label1_ = new QLabel(QString::fromStdString(handDialogHeading(mode)), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(headFont);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setStyleSheet(QStringLiteral("color: #f3e2b8; background: transparent;"));
    label1_->setGeometry(rect(240, 180, 3795, 420));

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFont(f);
    text1_->setGeometry(rect(240, 720, 3795, 375));

    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setFont(f);
    const QRect list = rect(240, 1215, 3795, 3135);
    file1_->setGeometry(list);

    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    delete_->setObjectName(QStringLiteral("Command_delete"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Command_cancel"));
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("Command_ok"));
    // The buttons sit one row under the list, with a scaled gap, as three equal boxes at 240, 1590
    // and 2940 twips from the left.
    const int buttonTop = list.bottom() + 1 + px(100 * sy);
    const int bw = px(1095 * sx);
    const int bh = px(375 * sy);
    delete_->setGeometry(px(240 * sx), buttonTop, bw, bh);
    cancel_->setGeometry(px(1590 * sx), buttonTop, bw, bh);
    ok_->setGeometry(px(2940 * sx), buttonTop, bw, bh);
    for (QPushButton* b : {delete_, cancel_, ok_}) {
        b->setFont(f);
        // With auto-default off, Enter goes to OK alone rather than to whichever button has focus.
        b->setAutoDefault(false);
    }
    ok_->setDefault(true);  // Enter presses OK; Escape is reject()
    // Both stay disabled until nameEdited finds a name that handNameButtonsEnabled accepts.
    ok_->setEnabled(false);
    delete_->setEnabled(false);
    // The window keeps the design height, or grows if the button row and its margin reach lower;
    // the background is then stretched to the final size and sent behind the other widgets.
    setFixedSize(size.width(), std::max(size.height(), buttonTop + bh + px(150 * sy)));
    image1_->resize(this->size());
    image1_->lower();

    connect(text1_, &QLineEdit::textChanged, this, [this] { nameEdited(); });
    // Copying the item into the field fires textChanged, so the buttons follow the chosen name.
    connect(file1_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { text1_->setText(item->text()); });
    connect(file1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        text1_->setText(item->text());
        // Only in Load mode does a double click confirm at once; in Save mode it only fills in the
        // name.
        if (mode_ == HandDialog::Load) okPressed();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { okPressed(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deletePressed(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelPressed(); });
    // Only the background and the heading start a drag; the field, the list and the buttons keep
    // their own clicks.
    image1_->installEventFilter(this);
    label1_->installEventFilter(this);

    // The folder is made when the dialog loads.
    std::error_code ec;
    // Errors go into ec and are not checked, so a folder that cannot be made does not stop the
    // dialog.
    if (!fs::exists(folder_, ec)) fs::create_directories(folder_, ec);

    shrinkToRoom(this);
    if (parent != nullptr) {
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
        // Centred in the table's pixel area, measured from the parent's top-left corner on screen.
        move(origin + QPoint((g.pixelWidth - width()) / 2, (g.pixelHeight - height()) / 2));
    }
    keepInRoom(this);
}

void FormSave2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The guard stops a second show from reloading the list and replacing what the player typed;
    // deletePressed calls activate directly instead.
    if (activated_) return;
    // done is queued on the event loop, so the dialog closes after the show has completed rather
    // than during showEvent.
    if (!activate()) QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

bool FormSave2::activate() {
    activated_ = true;
    const std::vector<std::string> files = savedHandFiles(folder_);
    file1_->clear();
    for (const std::string& f : files) file1_->addItem(QString::fromStdString(f));
    // Clearing the field fires nameEdited, which turns off both buttons until a name is proposed
    // below.
    text1_->clear();
    text1_->setFocus();
    // Only Load needs files; Save goes on to propose a name even when the folder is empty.
    if (mode_ == HandDialog::Load && files.empty()) {
        message(kNoSavedGamesMessage, kNoSavedGamesTitle);
        chosen_.clear();
        return false;
    }
    text1_->setText(QString::fromStdString(proposedHandName(mode_, files)));
    // The proposal is selected, so typing replaces it.
    text1_->selectAll();
    return true;
}

void FormSave2::nameEdited() {
    const bool on = handNameButtonsEnabled(text1_->text().toStdString());
    ok_->setEnabled(on);
    delete_->setEnabled(on);
}

void FormSave2::message(std::string_view text, std::string_view title) {
    boxes_.show(std::string(text), std::string(title), MsgIcon::Warning, MsgButtons::Ok);
}

void FormSave2::okPressed() {
    const std::string name = text1_->text().toStdString();
    // The check is repeated because okPressed is also reached by a double click and by outside
    // callers, whatever the button's state.
    if (!handNameButtonsEnabled(name)) return;
    switch (checkHandName(mode_, name, folder_)) {
        case HandNameVerdict::Refused:
            message(kBadNameMessage, kBadNameTitle);
            // Clearing the field disables OK and Delete again through nameEdited.
            text1_->clear();
            return;
        case HandNameVerdict::Missing:
            message(kMissingMessage, kMissingTitle);
            text1_->clear();
            return;
        case HandNameVerdict::Overwrite:
            // Any answer but Yes leaves the dialog open with the name unchanged.
            if (boxes_.show(std::string(kOverwriteQuestion), std::string(kOverwriteTitle),
                            MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
                return;
            break;
        case HandNameVerdict::Accepted:
            break;
    }
    // The stored name is trimmedName(name), not the raw text in the field.
    chosen_ = QString::fromStdString(trimmedName(name));
    accept();
}

void FormSave2::deletePressed() {
    const std::string name = text1_->text().toStdString();
    if (!handNameButtonsEnabled(name)) return;
    std::string reason;
    switch (deleteSavedHand(folder_, name, &reason)) {
        case DeleteResult::Deleted:
            // The list is read again; if a load now finds no saved hand, activate has already
            // warned and cleared chosen_, and the dialog closes as rejected.
            if (!activate()) done(QDialog::Rejected);
            return;
        case DeleteResult::Refused:
            message(kBadNameMessage, kBadNameTitle);
            text1_->clear();
            return;
        case DeleteResult::Failed:
            // The reason text is shown and the name stays, so the player can try again.
            boxes_.show(deleteFailedMessage(reason), std::string(kDeleteFailedTitle),
                        MsgIcon::Warning, MsgButtons::Ok);
            return;
        case DeleteResult::NotFound:
            // A name with no file behind it does nothing and shows no message.
            return;
    }
}

void FormSave2::cancelPressed() {
    reject();
}

// Escape and Cancel both end here, so chosenName() is empty after either.
void FormSave2::reject() {
    text1_->clear();
    chosen_.clear();
    QDialog::reject();
}

bool FormSave2::eventFilter(QObject* watched, QEvent* event) {
    if (watched != image1_ && watched != label1_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() != Qt::LeftButton) return false;
            // grab_ is the cursor's offset from the window's top-left corner; each move puts that
            // same offset back under the cursor.
            grab_ = m->globalPosition().toPoint() - pos();
            dragging_ = true;
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            // moving_ stops a move event delivered inside processEvents below from starting a
            // second, nested move.
            if (!dragging_ || moving_ || !(m->buttons() & Qt::LeftButton)) return false;
            const QPoint to = m->globalPosition().toPoint() - grab_;
            const QPoint d = to - pos();
            // A shift of at most 1 px on both axes is swallowed without moving the window, which
            // damps jitter.
            if (std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1) return true;
            moving_ = true;
            move(to);
            // Pending events, the repaint among them, run before the next move is handled.
            QApplication::processEvents();
            moving_ = false;
            return true;
        }
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            // The release is passed on, so the watched widget still receives it.
            return false;
        default:
            return false;
    }
}

}  // namespace rummy
