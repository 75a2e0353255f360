/*
 * Serves the game's help pages, built into the program under :/help/, in one shared help window.
 * openHelp creates, sizes and places the window on first use, then points its HelpBrowser at a
 * page. The browser's loadResource sends each HTML request to helpPageHtml, which reads the page
 * and replaces each defaults marker with a table that variantDefaultsTable builds from
 * applyVariantDefaults. The window deletes itself when closed, so the guarded pointer behind
 * theWindow then reads null for openHelp, closeHelp and helpBrowser.
 */
#include "windows/help_page.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "core/rules.h"
#include "windows/window_fit.h"

namespace rummy {

namespace {

// Qt resource prefix for every page; helpPages lists it and helpPageHtml reads from it.
const QString kRoot = QStringLiteral(":/help/");

// Resolves help pages from the built-in pages, with the defaults filled in.
class HelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;
    // HTML requests go through helpPageHtml, so each page arrives with its defaults tables filled
    // in. An empty result (no such page) and every other resource type, such as images, fall back
    // to QTextBrowser's own loading.
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::HtmlResource) {
            const QString html = helpPageHtml(name.fileName());
            if (!html.isEmpty()) return html;
        }
        return QTextBrowser::loadResource(type, name);
    }
};

// The single help window: a row of buttons over the browser. WA_DeleteOnClose deletes a closed
// window, which lets theWindow's guarded pointer tell whether one is open.
class HelpWindow : public QWidget {
  public:
    HelpWindow() {
        setWindowTitle(QStringLiteral("Rummy From Vorlane - Help"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        auto* back = new QPushButton(QStringLiteral("&Back"), this);
        auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
        auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
        row->addWidget(back);
        row->addWidget(forward);
        row->addWidget(contents);
        row->addStretch(1);
        auto* close = new QPushButton(QStringLiteral("C&lose"), this);
        row->addWidget(close);
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        layout->addLayout(row);
        browser = new HelpBrowser(this);
        browser->setOpenExternalLinks(false);
        browser->setOpenLinks(true);
        layout->addWidget(browser);
        // Both start disabled; the browser's backwardAvailable and forwardAvailable signals then
        // keep them in step with its history.
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
        // Contents navigates within the same history, so Back returns to the page shown before it.
        connect(contents, &QPushButton::clicked, this,
                [this] { browser->setSource(QUrl(QString::fromLatin1(kHelpContents))); });
        connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        // The design size; openHelp shrinks it to the screen's room before the window is first
        // shown.
        resize(640, 560);
    }
    // Public so that openHelp and helpBrowser can reach it; it is created with the window as its
    // Qt parent.
    HelpBrowser* browser = nullptr;
};

// One guarded pointer for the whole process. QPointer turns null when the window is deleted on
// close, so callers test isNull instead of tracking closes.
QPointer<HelpWindow>& theWindow() {
    static QPointer<HelpWindow> w;
    return w;
}

// Any nonzero flag reads "on", so -1 and 1 both give "on".
QString onOff(int v) {
    return v != 0 ? QStringLiteral("on") : QStringLiteral("off");
}

}  // namespace

// File names only, sorted by name; directories are excluded.
QStringList helpPages() {
    return QDir(kRoot).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Builds the variant's table of default rules by running applyVariantDefaults on fresh
// RuleSettings and reading back the result.
QString variantDefaultsTable(int variant) {
    // A variant that keeps the number of players deals by it: show each.
    QString players, dealt;
    // Probes with the two extreme player counts. A variant that leaves both untouched keeps the
    // count the player sets. A variant that overwrites them has a fixed count of its own, which a
    // then carries.
    RuleSettings a, b;
    a.players = 2;
    b.players = 6;
    applyVariantDefaults(a, variant, nullptr);
    applyVariantDefaults(b, variant, nullptr);
    const bool kept = a.players == 2 && b.players == 6;
    if (kept) {
        players = QStringLiteral("as you set them (2 to 6)");
        QStringList parts;
        // Each count gets its own deal size, giving text of the form "2 players: N; 3 players: M;
        // ..." for counts 2 through 6.
        for (int n = 2; n <= 6; ++n) {
            RuleSettings r;
            r.players = n;
            applyVariantDefaults(r, variant, nullptr);
            parts << QStringLiteral("%1 players: %2").arg(n).arg(r.cardsDealt);
        }
        dealt = parts.join(QStringLiteral("; "));
    } else {
        // A fixed count and its single deal size, both read from a.
        players = QString::number(a.players);
        dealt = QString::number(a.cardsDealt);
    }
    // These five text tables are indexed directly by the rule fields below. Each field's value
    // must lie within its table's size: 3, 3, 4, 5 and 3 entries.
    static const char* const knock[] = {"Finish with no points left in your hand",
                                        "Knock with 10 points or less",
                                        "First Upcard is value needed to knock"};
    static const char* const aceRun[] = {"Ace is always low",
                                         "Allow the Ace to 'Run Around' (ie 32AKQ is a series)",
                                         "Ace can be high or low, but not 'Run Around'"};
    static const char* const aceValue[] = {"Aces are worth 1 point", "Aces are worth 11 points",
                                           "Aces are worth 15 points", "Aces are worth 10 points"};
    static const char* const points[] = {
        "Collect Points from Opposition Players' remaining cards", "Collect Points from Melds made",
        "Collect Points from Melds made and Opposition remaining cards",
        "Collect Points from Melds made less remaining cards",
        "Collect Pts from Opp. Players' remaining cards & Players lose the pts"};
    static const char* const wild[] = {"Wild Cards are worth 15 points",
                                       "Wild Cards are worth 25 points",
                                       "Wild Cards are worth 0 points"};
    // Every row except Players and Cards dealt comes from a, the two-player probe.
    const RuleSettings& r = a;
    // Any meldAtEnd value other than the two named constants reads as melding at the end without
    // knocking.
    QString melding = r.meldAtEnd == kMeldAnyTime ? QStringLiteral("at any time")
                      : r.meldAtEnd == kMeldAtEndKnockFirst
                          ? QStringLiteral("only at the end of a hand, after a knock")
                          : QStringLiteral("only at the end of a hand, without knocking");
    struct Row {
        QString name, value;
    };
    std::vector<Row> rows = {
        {QStringLiteral("Packs"), QString::number(r.packs)},
        {QStringLiteral("Players"), players},
        {QStringLiteral("Cards dealt"), dealt},
        {QStringLiteral("Winning score"), QString::number(r.winningScore)},
        {QStringLiteral("Going out"), QString::fromLatin1(knock[r.knockRule])},
        {QStringLiteral("Melding"), melding},
        {QStringLiteral("Aces in runs"), QString::fromLatin1(aceRun[r.aceRun])},
        {QStringLiteral("Ace points"), QString::fromLatin1(aceValue[r.aceValue])},
        {QStringLiteral("Scoring"), QString::fromLatin1(points[r.pointsMethod])},
        {QStringLiteral("Wild card points"), QString::fromLatin1(wild[r.wildCardValue])},
        {QStringLiteral("Jokers in the pack"), onOff(r.useJokers)},
        {QStringLiteral("Twos are wild"), onOff(r.twosWild)},
        {QStringLiteral("Must discard to end"), onOff(r.mustDiscardToEnd)},
        {QStringLiteral("First meld of 51 points"), onOff(r.firstMeld51)},
        {QStringLiteral("Swap a wild card for the real card"), onOff(r.swapWildCard)},
        {QStringLiteral("Wild cards worth the card they replace"), onOff(r.wildAsReplaced)},
        {QStringLiteral("Take a discard before your normal draw"), onOff(r.takeDiscardFirst)},
        {QStringLiteral("Pick up within the discard pile"), onOff(r.pickFromPile)},
        {QStringLiteral("Spades double"), onOff(r.spadesDouble)},
        {QStringLiteral("100 for game, 25 for each hand won"), onOff(r.gameAndHandBonus)},
        {QStringLiteral("Series melds of different suits"), onOff(r.seriesDifferentSuits)},
        {QStringLiteral("Two series melds to go out"), onOff(r.twoSeriesToGoOut)},
    };
    QString html = QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" class=\"defaults\">"
        "<tr><th align=\"left\">Rule</th><th align=\"left\">Default</th></tr>");
    // Names and values are HTML-escaped, so the generated table holds no comment marker that
    // helpPageHtml's loop could match again.
    for (const Row& row : rows)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(row.name.toHtmlEscaped(), row.value.toHtmlEscaped());
    html += QStringLiteral("</table>");
    return html;
}

QString helpPageHtml(const QString& page) {
    // Keeps only the last path component, so a URL path or a name with folders still resolves
    // inside kRoot.
    const QString name = QFileInfo(page).fileName();
    QFile file(kRoot + name);
    // Returns an empty string for an empty name or a missing page; HelpBrowser then falls back to
    // the default loader.
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    QString html = QString::fromUtf8(file.readAll());
    // Matches markers such as "<!-- defaults 3 -->" with any spacing and captures the variant
    // number.
    static const QRegularExpression marker(QStringLiteral("<!--\\s*defaults\\s+(\\d+)\\s*-->"));
    // Each pass replaces the first remaining marker and searches again from the start. The loop
    // ends because the inserted tables contain no markers.
    for (;;) {
        const auto m = marker.match(html);
        if (!m.hasMatch()) break;
        html.replace(m.capturedStart(), m.capturedLength(),
                     variantDefaultsTable(m.captured(1).toInt()));
    }
    return html;
}

void openHelp(const QString& page) {
    QPointer<HelpWindow>& w = theWindow();
    // Runs on the first call, or when the earlier window has been closed and deleted, and builds
    // and places a new one. A window that is still open is reused as it stands and only navigated.
    if (w.isNull()) {
        w = new HelpWindow;
        // At the right of the screen's room, clear of the menu's easel and
        // book; no larger than the room.
        const QSize room = clientRoom(true);
        // Shrinks from the 640 by 560 design size to fit the client room; never grows.
        w->resize(std::min(w->width(), room.width()), std::min(w->height(), room.height()));
        const QRect r = screenRoom();
        // Aligns the right edge with the room less the frame allowance. For example, a room from 0
        // to 1919 and a width of 640 put the left edge at 1280 - kFrameAllowanceWidth. The window
        // never goes left of the room's own left edge.
        w->move(std::max(r.left(), r.right() + 1 - w->width() - kFrameAllowanceWidth), r.top());
        keepInRoom(w);
    }
    // Names such as contents.html are resolved by HelpBrowser::loadResource through helpPageHtml.
    w->browser->setSource(QUrl(page));
    // Opened from a modal window (the rule windows, the menu over a game):
    // help belongs to it, so that it is not blocked by it.
    w->winId();
    // The winId call above creates the native window, so windowHandle is non-null here. With no
    // active modal widget, or when that widget is the help window itself, the transient parent is
    // cleared.
    if (QWindow* handle = w->windowHandle()) {
        QWidget* modal = QApplication::activeModalWidget();
        handle->setTransientParent(modal != nullptr && modal != w ? modal->windowHandle()
                                                                  : nullptr);
    }
    // Shows, raises and activates on every call, so a window already open behind others comes to
    // the front.
    w->show();
    w->raise();
    w->activateWindow();
}

void closeHelp() {
    // Closing deletes the window (WA_DeleteOnClose), after which theWindow reads null.
    if (QPointer<HelpWindow>& w = theWindow(); !w.isNull()) w->close();
}

QTextBrowser* helpBrowser() {
    QPointer<HelpWindow>& w = theWindow();
    // Null whenever no help window exists, including after it has been closed.
    return w.isNull() ? nullptr : w->browser;
}

QString variantHelpPage(int variant) {
    // Any number outside 0..kVariantCount-1 gets the contents page; otherwise, for example,
    // variant 3 gives "variant-3.html".
    if (variant < 0 || variant >= kVariantCount) return QString::fromLatin1(kHelpContents);
    return QStringLiteral("variant-%1.html").arg(variant);
}

// The parent and autoplay arguments are not read; the help window takes the active modal widget as
// its owner instead.
void showHelpPage(QWidget*, bool, int variant) {
    openHelp(variantHelpPage(variant));
}

}  // namespace rummy
