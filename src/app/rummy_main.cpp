// Rummy From Vorlane: start-up, the command line and the main loop of the
// game program. The table window records what the player does; the hands
// and turns are played here, one step at a time, with the window system
// running inside every wait.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QThread>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_phase.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/human_turn.h"
#include "engine/table_input.h"
#include "players/seat_styles.h"
#include "replay/hand_loading.h"
#include "replay/hand_names.h"
#include "sound/sound_player.h"
#include "storage/data_folder.h"
#include "storage/error_report.h"
#include "storage/kept_hand.h"
#include "storage/main_guard.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"
#include "table/form_rum.h"
#include "table/geometry.h"
#include "table/table_check.h"
#include "windows/extras_file.h"
#include "windows/form_rum_b.h"
#include "windows/form_rum_c.h"
#include "windows/form_rum_d.h"
#include "windows/help_page.h"
#include "windows/message_boxes.h"
#include "windows/splash.h"
#include "windows/window_fit.h"

namespace {

using namespace rummy;
namespace fs = std::filesystem;

constexpr const char* kVersion = "3.23";
// The private tokens a restarted instance receives.
constexpr std::string_view kRulesRestartToken = "--vorlane-restart-rules";
constexpr std::string_view kHandRestartToken = "--vorlane-restart-hand";
// The smallest table a forced size gives (the design size).
constexpr int kMinForcedWidth = 640;
constexpr int kMinForcedHeight = 480;

const char* const kUsage =
    "usage: rummy [RESOLUTION<width>X<height>] [--seed N] [--autoplay] [--data-dir DIR]\n"
    "             [--quit-after-hands N] [--display-time S] [--variant N] [--help] [--version]\n"
    "\n"
    "  RESOLUTION1024X768   play on a table of that many pixels (also /RESOLUTION...)\n"
    "  --seed N             deal reproducibly from seed N\n"
    "  --autoplay           the computer plays your seat too and answers every box (demo);\n"
    "                       the splash and the main menu go on by themselves\n"
    "  --data-dir DIR       keep settings, scores and saved hands in DIR\n"
    "  --quit-after-hands N end after N hands\n"
    "  --display-time S     pause S seconds (0 to 5) between plays in this run only\n"
    "  --variant N          choose game N (0 Rummy .. 11 Indian Rummy) with its default rules,\n"
    "                       as the game's own choice of variant does (it is saved)\n"
    "  --help, --version    this text, the version\n"
    "\n"
    "Data folder: settings and scores (scores.rum) and saved hands live in\n"
    "  $APPDATA, else $XDG_DATA_HOME, else ~/.local/share, under \"Vorlane Software/Rummy\"\n"
    "  (the program's folder when that cannot be made);\n"
    "  the pictures and default settings are read from the program's folder or from\n"
    "  ../share/rummy-from-vorlane beside it.\n"
    "\n"
    "Exit status: 0 when the game ends (Quit, a close box, the hands asked for);\n"
    "  2 for an unusable argument or data folder.\n";

struct Options {
    std::optional<std::uint64_t> seed;
    bool autoplay = false;
    std::optional<fs::path> dataDir;
    int quitAfterHands = 0;
    std::optional<double> displayTime;
    std::optional<int> variant;
    ResolutionSwitch resolution;
    bool restartedWithHand = false;
    bool restartedWithRules = false;
    std::vector<std::string> passOn;  // given to a restarted instance
    std::string error;                // why the arguments were refused, with the usage
};

// A program started from a desktop menu has no terminal: when there is a
// screen, a start-up error is also shown in a message box.
void showErrorBox(const std::string& text) {
    if (QApplication::instance() == nullptr || QGuiApplication::primaryScreen() == nullptr) return;
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return;
    // The usage keeps its columns: plain text in a fixed-width font, never
    // wrapped, scrolled when the screen is smaller than it.
    QDialog box;
    box.setWindowTitle(QStringLiteral("Rummy From Vorlane"));
    auto* layout = new QGridLayout(&box);
    auto* icon = new QLabel(&box);
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize));
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    auto* label = new QLabel(QString::fromStdString(text));
    label->setTextFormat(Qt::PlainText);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 0, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons, 1, 0, 1, 2);
    const QSize room = clientRoom(true);
    const QSize want = label->sizeHint() + QSize(iconSize + 60, buttons->sizeHint().height() + 50);
    box.resize(std::min(want.width(), room.width()), std::min(want.height(), room.height()));
    box.exec();
}

// Qt's own options (taken by QApplication) and whether each takes a value.
bool isQtOption(std::string_view a, bool& takesValue) {
    static constexpr std::string_view withValue[] = {"-platform",
                                                     "-platformpluginpath",
                                                     "-platformtheme",
                                                     "-plugin",
                                                     "-qwindowgeometry",
                                                     "-qwindowicon",
                                                     "-qwindowtitle",
                                                     "-session",
                                                     "-display",
                                                     "-geometry",
                                                     "-style",
                                                     "-stylesheet",
                                                     "-name",
                                                     "-title",
                                                     "-visual",
                                                     "-fn",
                                                     "-font",
                                                     "-bg",
                                                     "-background",
                                                     "-fg",
                                                     "-foreground",
                                                     "-btn",
                                                     "-button",
                                                     "-im",
                                                     "-inputstyle"};
    static constexpr std::string_view flags[] = {
        "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-cmap", "-testability"};
    takesValue = false;
    for (auto q : withValue)
        if (a == q) {
            takesValue = true;
            return true;
        }
    for (auto q : flags)
        if (a == q) return true;
    return a.starts_with("-style=") || a.starts_with("-qmljsdebugger=") ||
           a.starts_with("-stylesheet=");
}

// The arguments as the game reads them, Qt's own left out.
std::vector<std::string> gameArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        bool takesValue = false;
        if (isQtOption(argv[i], takesValue)) {
            if (takesValue) ++i;
            continue;
        }
        args.emplace_back(argv[i]);
    }
    return args;
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Returns the exit status to end with, or nothing to go on.
std::optional<int> parseOptions(const std::vector<std::string>& args, Options& o) {
    auto fail = [&o](const std::string& why) {
        std::cerr << "rummy: " << why << "\n" << kUsage;
        o.error = why + "\n\n" + kUsage;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << "Rummy From Vorlane " << kVersion << "\n\n" << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "Rummy From Vorlane " << kVersion << "\n";
            return 0;
        } else if (a == "--seed") {
            const auto v = value("--seed");
            std::uint64_t seed = 0;
            if (!v || !parseWhole(*v, seed)) return fail("--seed needs a whole number");
            o.seed = seed;
            o.passOn.insert(o.passOn.end(), {a, *v});
        } else if (a == "--autoplay") {
            o.autoplay = true;
            o.passOn.push_back(a);
        } else if (a == "--data-dir") {
            const auto v = value("--data-dir");
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            o.dataDir = fs::path(*v);
            o.passOn.insert(o.passOn.end(), {a, *v});
        } else if (a == "--quit-after-hands") {
            const auto v = value("--quit-after-hands");
            int n = 0;
            if (!v || !parseWhole(*v, n) || n < 1)
                return fail("--quit-after-hands needs a whole number of at least 1");
            o.quitAfterHands = n;
        } else if (a == "--display-time") {
            const auto v = value("--display-time");
            double t = -1;
            if (!v || !parseWhole(*v, t) || !(t >= 0 && t <= 5))
                return fail("--display-time needs a number of seconds from 0 to 5");
            o.displayTime = t;
            o.passOn.insert(o.passOn.end(), {a, *v});
        } else if (a == "--variant") {
            const auto v = value("--variant");
            int n = -1;
            if (!v || !parseWhole(*v, n) || n < 0 || n >= kVariantCount)
                return fail("--variant needs a game number from 0 to 11");
            o.variant = n;
        } else if (a == kHandRestartToken) {
            o.restartedWithHand = true;
        } else if (a == kRulesRestartToken) {
            o.restartedWithRules = true;
        } else {
            ResolutionSwitch r = parseResolutionSwitch(a);
            if (!r.present) return fail("unknown argument '" + a + "'");
            if (!r.valid) return fail(r.error);
            o.resolution = r;
            o.passOn.push_back(a);
        }
    }
    return std::nullopt;
}

// Message boxes before the table exists (a damaged settings file).
class StartupMessages : public MessagePort {
  public:
    explicit StartupMessages(bool autoplay) : boxes_(nullptr, autoplay, 400) {}
    MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                          MsgButtons buttons) override {
        return boxes_.show(text, title, icon, buttons);
    }

  private:
    MessageBoxes boxes_;
};

// Forwards message boxes to whatever shows them at the moment: the start-up
// boxes until the table exists, then the table.
class MessageRelay : public MessagePort {
  public:
    MessagePort* target = nullptr;
    MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                          MsgButtons buttons) override {
        return target->showMessage(text, title, icon, buttons);
    }
};

// RUMMY_TIMING=1 prints when the windows appear, in milliseconds from the
// start and in the process's CPU milliseconds, for measuring start-up and
// the menu's round trips.
class Timing {
  public:
    Timing() : on_(qEnvironmentVariableIsSet("RUMMY_TIMING")) { clock_.start(); }
    void mark(const char* what) {
        if (on_)
            std::fprintf(stderr, "timing: %-22s %8.1f ms cpu %8.1f\n", what,
                         clock_.nsecsElapsed() / 1e6, std::clock() * 1000.0 / CLOCKS_PER_SEC);
    }
    bool on() const { return on_; }

  private:
    bool on_;
    QElapsedTimer clock_;
};

// The folder of the pictures and default settings: beside the program, or
// share/rummy-from-vorlane beside its bin folder when it was installed.
fs::path findProgramFolder(const fs::path& programDir) {
    std::error_code ec;
    if (fs::exists(programDir / "scores.rum", ec)) return programDir;
    const fs::path shared = programDir / ".." / "share" / "rummy-from-vorlane";
    if (fs::exists(shared / "scores.rum", ec)) return fs::weakly_canonical(shared, ec);
    return programDir;
}

// A start-up error goes to standard error and to a message box.
void startupError(const std::string& text) {
    std::cerr << "rummy: " << text << "\n";
    showErrorBox(text);
}

// The data folder: the one given (made and checked) or the usual one.
// Nothing when the given folder cannot be used (the error is shown).
std::optional<fs::path> chooseDataFolder(const Options& o, const fs::path& programFolder) {
    if (!o.dataDir) return findDataFolder(programFolder);
    if (!prepareDataFolder(*o.dataDir, programFolder)) {
        startupError("cannot use '" + o.dataDir->string() +
                     "' as the data folder (it cannot be created or written)");
        return std::nullopt;
    }
    return *o.dataDir;
}

// The settings file as this run reads and writes it. A display time given
// on the command line lasts for this run only: the file keeps the player's
// own.
class StoredSettings {
  public:
    StoredSettings(fs::path path, MessagePort& messages, std::optional<double> runDisplayTime)
        : extrasPath_(extrasPathIn(path.parent_path())),
          file_(std::move(path), messages),
          runDisplayTime_(runDisplayTime) {}

    void load(Settings& settings) {
        file_.load(settings);
        settings.extras = readExtras(extrasPath_);
        storedExtras_ = settings.extras;
        if (settings.rules.players == 0) settings.rules.players = 4;
        fileDisplayTime_ = settings.prefs.displayTime;
    }
    void save(const Settings& settings) {
        // The options beyond the classic ones go to their own file, when changed.
        if (settings.extras != storedExtras_ && writeExtras(extrasPath_, settings.extras))
            storedExtras_ = settings.extras;
        if (!runDisplayTime_) {
            file_.save(settings);
            return;
        }
        Settings stored = settings;
        stored.prefs.displayTime = fileDisplayTime_;
        file_.save(stored);
    }

  private:
    fs::path extrasPath_;
    SettingsFile file_;
    ExtraOptions storedExtras_;
    std::optional<double> runDisplayTime_;
    double fileDisplayTime_ = Preferences{}.displayTime;
};

ScreenGeometry tableGeometry(const Options& o) {
    if (o.resolution.valid) {
        // A forced table larger than the screen's free area would put the
        // hand and the buttons out of reach: it is cut down to that area.
        int w = o.resolution.width, h = o.resolution.height;
        // Below the design's 640 x 480 the buttons would leave the windows.
        if (w < kMinForcedWidth || h < kMinForcedHeight) {
            const int rw = std::max(w, kMinForcedWidth), rh = std::max(h, kMinForcedHeight);
            std::cerr << "rummy: the forced size " << w << " x " << h << " is smaller than "
                      << kMinForcedWidth << " x " << kMinForcedHeight << "; the table is " << rw
                      << " x " << rh << "\n";
            w = rw;
            h = rh;
        }
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize room = screen->availableGeometry().size();
            if (room.width() > 0 && room.height() > 0 && (w > room.width() || h > room.height())) {
                std::cerr << "rummy: the forced size " << w << " x " << h
                          << " is larger than the screen's free area; the table is "
                          << std::min(w, room.width()) << " x " << std::min(h, room.height())
                          << "\n";
                w = std::min(w, room.width());
                h = std::min(h, room.height());
            }
        }
        return geometryForSize(w, h, true);
    }
    QSize size(640, 480);
    if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->size();
    return geometryForSize(size.width(), size.height());
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer without a screen.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h" || a == "--version") {
            Options ignored;
            return *parseOptions({std::string(a)}, ignored);
        }
    }
    // So do unusable arguments: the message goes to standard error before any
    // window system is asked for, and to a box too when there is a screen.
    {
        Options checked;
        if (auto status = parseOptions(gameArguments(argc, argv), checked)) {
            const bool screenNamed = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
                                     qEnvironmentVariableIsSet("DISPLAY") ||
                                     qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
            if (screenNamed) {
                // A screen that cannot be reached gives no box, not an abort.
                if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                    qputenv("QT_QPA_PLATFORM", "xcb;wayland;offscreen");
                QApplication app(argc, argv);
                showErrorBox(checked.error);
            }
            return *status;
        }
    }
    Timing timing;
    QApplication app(argc, argv);  // takes Qt's own arguments (-platform, ...)
    QApplication::setApplicationName("Rummy From Vorlane");

    std::vector<std::string> args;
    for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toStdString());
    Options opts;
    if (auto status = parseOptions(args, opts)) {
        showErrorBox(opts.error);
        return *status;
    }

    // Folders and settings.
    const fs::path programFolder =
        findProgramFolder(QApplication::applicationDirPath().toStdString());
    QApplication::setDesktopFileName(QStringLiteral("rummy-from-vorlane"));
    QApplication::setWindowIcon(
        QIcon(QString::fromStdString((programFolder / "rummy-from-vorlane.png").string())));
    const std::optional<fs::path> dataFolderFound = chooseDataFolder(opts, programFolder);
    if (!dataFolderFound) return 2;
    const fs::path dataFolder = *dataFolderFound;
    // Saves cut short by a kill or a crash left their temporary files; those
    // of a copy of the game still running stay.
    removeLeftoverTemporaries(dataFolder);

    StartupMessages startupBoxes(opts.autoplay);
    MessageRelay messages;
    messages.target = &startupBoxes;
    Settings settings;
    StoredSettings stored(settingsPathIn(dataFolder), messages, opts.displayTime);
    const SaveSettings save = [&] { stored.save(settings); };
    // The one reading of the settings file: the main menu and the rule and
    // preference windows save every change they make.
    stored.load(settings);
    if (opts.variant) applyVariantDefaults(settings.rules, *opts.variant, save);

    GameState state(opts.seed ? *opts.seed : Random::clockSeed());
    state.gamePhase = kPhaseNewGame;
    const ScreenGeometry geometry = tableGeometry(opts);
    const QString programDir = QString::fromStdString(programFolder.string());

    // The windows: the table (hidden until a game starts) and the main menu,
    // prepared while the splash is on screen.
    TableInput input;
    std::unique_ptr<FormRum> tableWindow;
    std::unique_ptr<FormRumD> menuWindow;
    // The rules changed so that the program should have started again, and
    // it could not: a new game for the saved rules starts here instead.
    bool newGameHere = false;
    // The main loop has dealt: from then on a new game is set up there.
    bool handsStarted = false;

    // Keeps the hand in progress for the next start (set once the game runs).
    std::function<void()> keepHandAtQuit;
    const auto endProgram = [&tableWindow, &keepHandAtQuit] {
        // Once only: the program may be told to end twice.
        if (keepHandAtQuit) {
            const std::function<void()> keep = std::move(keepHandAtQuit);
            keepHandAtQuit = nullptr;
            keep();
        }
        closeHelp();
        // The sound devices close and the program ends at once.
        if (tableWindow) tableWindow->sound().close();
        std::exit(0);
    };
    const auto restartForRules = [&] {
        QStringList again;
        for (const auto& a : opts.passOn) again << QString::fromStdString(a);
        again << QString::fromUtf8(kRulesRestartToken.data(),
                                   static_cast<int>(kRulesRestartToken.size()));
        closeHelp();
        if (QProcess::startDetached(QApplication::applicationFilePath(), again)) std::exit(0);
        messages.showMessage(kRestartFailedMessage, kRestartFailedTitle, MsgIcon::Information,
                             MsgButtons::Ok);
        state.gamePhase = kPhaseNewGame;
        newGameHere = true;
    };

    const auto buildWindows = [&] {
        if (tableWindow) return;
        TableOptions tableOptions;
        tableOptions.programFolder = programDir;
        tableOptions.autoplay = opts.autoplay;
        tableOptions.closed = endProgram;
        if (timing.on())
            tableOptions.timingMark = [&timing](const char* what) { timing.mark(what); };
        tableOptions.savedGamesFolder =
            QString::fromStdString(savedGamesFolderIn(dataFolder).string());
        tableOptions.restartForOrientation = [&] {
            saveHandFile(temporaryHandPath(dataFolder), state, settings.rules);
            QStringList again;
            for (const auto& a : opts.passOn) again << QString::fromStdString(a);
            again << QString::fromUtf8(kHandRestartToken.data(),
                                       static_cast<int>(kHandRestartToken.size()));
            closeHelp();
            QProcess::startDetached(QApplication::applicationFilePath(), again);
            std::exit(0);
        };
        sizeTables(state, settings, messages, save);
        tableWindow = std::make_unique<FormRum>(state, settings, input, geometry, tableOptions);
        FormRum& table = *tableWindow;
        messages.target = &table.port();
        table.buildCardTable();

        RuleWindowContext rulesContext{state,         settings, geometry, programDir,
                                       opts.autoplay, save,     nullptr,  nullptr};
        rulesContext.rebuildLayout = [&table] {
            table.buildCardTable();
            table.newbackcolor();
        };
        rulesContext.restart = restartForRules;

        MainMenuOptions menuOptions;
        menuOptions.programFolder = programDir;
        menuOptions.autoplay = opts.autoplay;
        menuOptions.rulesRestart = opts.restartedWithRules;
        menuOptions.handRestart = opts.restartedWithHand;
        MainMenuActions actions;
        actions.hideTable = [&table] { table.hide(); };
        actions.beforeStart = [&] {
            timing.mark("start game pressed");
            // A new game: the tables follow the rules chosen in the menu.
            if (!handsStarted) {
                sizeTables(state, settings, messages, save);
                table.buildCardTable();
            }
        };
        actions.showTable = [&](const std::string& heading) {
            if (opts.displayTime) settings.prefs.displayTime = *opts.displayTime;
            table.setScoreHeading(heading);
            table.paintTexture();
            table.showTable();
            table.paintTexture();
            timing.mark("table shown");
        };
        actions.chooseGame = [rulesContext, &settings, &menuWindow, &handsStarted]() mutable {
            const RuleSettings before = settings.rules;
            showChooseGame(rulesContext);
            // Before the first hand, other rules mean a new game: the hand
            // kept under the old ones is no longer offered.
            if (!handsStarted && menuWindow && settings.rules != before)
                menuWindow->setStartCaption(kStartCaption);
        };
        actions.preferences = [&] {
            PreferencesContext prefs{settings, geometry, programDir, opts.autoplay, save,
                                     {},       {},       {},         nullptr,       nullptr};
            prefs.gameInProgress = [&] {
                return menuWindow &&
                       menuWindow->startCaption() == QString::fromLatin1(kContinueCaption);
            };
            prefs.cardSizeChanged = [&table, &timing] {
                timing.mark("new card size");
                table.buildCardTable();
                table.newbackcolor();
                timing.mark("cards rebuilt");
            };
            prefs.toolTipsChanged = [&table] { table.setToolTips(); };
            prefs.sound = &table.port();
            showPreferences(prefs);
            table.setSortTicks();
            table.paintTexture();
        };
        actions.help = [&timing] {
            timing.mark("help asked");
            openHelp();
            QApplication::processEvents();
            timing.mark("help shown");
        };
        actions.closeHelp = [] { closeHelp(); };
        actions.ended = endProgram;
        menuWindow = std::make_unique<FormRumD>(state, settings, geometry, menuOptions, actions,
                                                &table.port());
    };

    // Start-up: the splash unless the program restarted itself.
    if (!opts.restartedWithHand && !opts.restartedWithRules) {
        Splash splash(QDir(programDir).filePath(QStringLiteral("splash.crd")));
        splash.seed(Random::clockSeed());
        splash.loadInBackground = [&] {
            timing.mark("splash on screen");
            buildWindows();
        };
        splash.run(opts.autoplay);
    }
    buildWindows();
    FormRum& table = *tableWindow;
    FormRumD& menu = *menuWindow;

    Game game(state, settings, table.port());
    game.save = save;
    game.autoplay = opts.autoplay;
    // With the computer in every seat a hand can go round for ever (each
    // player keeping a card nobody can use): the engine ends such a hand as
    // frozen, at the latest after kSelfPlayTurnLimit turns, and scores it.
#ifndef NDEBUG
    // Debug builds check the table against the game after every deal and
    // every turn, and say what does not match.
    auto checkTable = [&table](const char* when) {
        for (const std::string& m : checkTableMatchesState(table))
            std::cerr << "rummy: table " << when << ": " << m << "\n";
    };
    game.beforeTurn = [checkTable](Game& g) {
        if (g.turnsThisHand == 0) checkTable("after the deal");
    };
    game.afterTurn = [checkTable](Game&) { checkTable("after a turn"); };
#endif
    // RUMMY_TABLE_REPORT=<file>: after each deal the table writes what it
    // measured of its window and its own checks there (for the desktop test).
    if (const QString reportFile = qEnvironmentVariable("RUMMY_TABLE_REPORT");
        !reportFile.isEmpty())
        game.beforeTurn = [&table, reportFile, before = game.beforeTurn](Game& g) {
            if (before) before(g);
            if (g.turnsThisHand != 0) return;
            QFile out(reportFile);
            if (out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
                out.write(QByteArray::fromStdString("deal\n" + tableReport(table)));
        };
    game.takeHandSnapshot = handSnapshot;
    game.takeScoresSnapshot = scoresSnapshot;
    if (timing.on())
        game.beforeTurn = [&timing, before = game.beforeTurn](Game& g) {
            timing.mark("a turn begins");
            if (before) before(g);
        };
    table.attachGame(game);

    std::vector<std::unique_ptr<OptionalExpertSeat>> seats;
    for (int p = 1; p <= 6; ++p) {
        seats.push_back(std::make_unique<OptionalExpertSeat>(settings.extras.expertPlayer));
        game.seats[static_cast<size_t>(p)] = seats.back().get();
    }
    HumanPlayer human(input);
    if (!opts.autoplay) game.humanTurn = human.hook();

    bool restartedWithHand = opts.restartedWithHand;
    input.loadRequest = restartedWithHand;
    // The checkpoint: a hand to load, a hand to throw away, the main menu,
    // the orientation.
    HandSources sources;
    sources.savedGames = savedGamesFolderIn(dataFolder);
    sources.restartedWithHand = &restartedWithHand;
    sources.rebuildTable = [&] {
        table.buildCardTable();
        table.newbackcolor();
    };
    MainLoopGuard* guard = nullptr;
    auto loadHand = [&]() -> LoadResult {
        if (guard != nullptr) {
            guard->setLoadingHand(true);
            guard->setStep(MainStep::LoadHand);
        }
        const LoadResult result = rummy::loadHand(game, input, sources);
        if (guard != nullptr) guard->setLoadingHand(false);
        return result;
    };
    game.serviceRequests = [&](bool atHandEnd) {
        if (input.loadRequest && !atHandEnd) {
            switch (loadHand()) {
                case LoadResult::Loaded:
                    return Checkpoint::LoadHand;
                case LoadResult::Refused:
                    return Checkpoint::AbortHand;  // a new hand is dealt
                case LoadResult::Cancelled:
                    break;
            }
        }
        if (input.abortRequest) {
            input.abortRequest = false;
            return Checkpoint::AbortHand;
        }
        if (input.menuRequest) {
            timing.mark("main menu asked");
            table.restoreTable([&] {
                menu.showModal([&] { table.checkOrientation(); });
                timing.mark("continue game pressed");
                settleAfterMainMenu(game);
            });
            // The hand goes on as after a review from the end-of-hand box.
            state.gamePhase = kPhaseAfterEndOfHand;
            timing.mark("table restored");
            if (newGameHere) return Checkpoint::AbortHand;
        }
        // A window given another size meanwhile: the table follows it.
        if (table.windowSizeChanged()) table.followWindowSize();
        table.checkOrientation();
        return Checkpoint::Continue;
    };

    // The hand left at the last quitting: the main menu offers to continue it.
    const fs::path keptFile = keptHandPath(dataFolder);
    std::error_code keptMissing;
    const bool keptOffered = settings.extras.continueLastHand && !opts.autoplay &&
                             !opts.restartedWithHand && !opts.restartedWithRules &&
                             fs::exists(keptFile, keptMissing);
    if (keptOffered) menu.setStartCaption(kContinueCaption);
    // The position kept at quitting: the hand as it stood when the turn in
    // play began, or the hand as it stands while the player's turn waits
    // for a card (between two steps). Empty between hands.
    std::string keptAtTurnStart;
    game.beforeTurn = [&keptAtTurnStart, before = game.beforeTurn](Game& g) {
        TurnResume at{g.state.currentPlayer, false, 0};
        if (g.resume && g.resume->meldStage) at = *g.resume;
        keptAtTurnStart = keptHandText(g, at);
        if (before) before(g);
    };
    // After a turn the next player is to move.
    game.afterTurn = [&keptAtTurnStart, after = game.afterTurn](Game& g) {
        if (after) after(g);
        keptAtTurnStart = keptHandTextAfterTurn(g);
    };
    game.beforeScoring = [&keptAtTurnStart](Game&) { keptAtTurnStart.clear(); };

    // Start-up, continued: the main menu, waited on until Start Game.
    timing.mark("splash closed");
    menu.showMenu();
    timing.mark("main menu on screen");
    while (menu.isVisible()) {
        QApplication::processEvents();
        table.checkOrientation();
        QThread::msleep(10);
    }
    newGameHere = false;

    // The table on screen.
    seatPlayerNames(state, settings);
    state.gamePhase = kPhasePlaying;
    table.showTable();
    table.newbackcolor();
    state.scoresSnapshot = scoresSnapshot(state);
    if (opts.displayTime) settings.prefs.displayTime = *opts.displayTime;
    state.dealer = state.rng.below(state.players);
    state.roundNumber = 1;

    MainLoopGuard mainGuard(game, dataFolder);
    guard = &mainGuard;
    int handsPlayed = 0;
    bool loadedHandWaiting = false;
    handsStarted = true;
    keepHandAtQuit = [&] {
        if (!settings.extras.continueLastHand) {
            forgetKeptHand(keptFile);
            return;
        }
        const bool inTurn = state.currentPlayer == state.humanPlayer() &&
                            state.gamePhase != kPhaseEndOfHandBox && !keptAtTurnStart.empty();
        const HumanPlayer::Waiting waiting = human.waiting();
        if (inTurn && waiting == HumanPlayer::Waiting::InMeldStage)
            keepHandFile(keptFile, game, {state.currentPlayer, true, human.firstMeldCheck()});
        else if (inTurn && waiting == HumanPlayer::Waiting::ToDraw)
            keepHandFile(keptFile, game, {state.currentPlayer, false, 0});
        else if (!keptAtTurnStart.empty() && state.gamePhase != kPhaseEndOfHandBox)
            replaceFileAtomically(keptFile, keptAtTurnStart);
        else
            forgetKeptHand(keptFile);
    };
    if (keptOffered && menu.startCaption() == QString::fromLatin1(kContinueCaption)) {
        loadedHandWaiting = continueLastHand(game, input, sources, keptFile) == LoadResult::Loaded;
    } else {
        // A new game: the hand left last time is not offered again.
        forgetKeptHand(keptFile);
    }
    for (;;) {
        if (newGameHere) {
            // The program could not start again for the new rules: a new
            // game for them here.
            newGameHere = false;
            loadedHandWaiting = false;
            table.hideScoreCard();
            table.redrawTable(kRedrawHideAll);
            state.gamePhase = kPhaseNewGame;
            sizeTables(state, settings, messages, save);
            table.buildCardTable();
            seatPlayerNames(state, settings);
            table.newbackcolor();
            state.gamePhase = kPhasePlaying;
            state.dealer = state.rng.below(state.players);
            state.roundNumber = 1;
        }
        const MainLoopGuard::Result r = mainGuard.playHand(loadedHandWaiting);
        keptAtTurnStart.clear();
        if (r.outcome == HandOutcome::Scored || r.outcome == HandOutcome::Unfinished)
            forgetKeptHand(keptFile);
        if (r.giveUp) return 1;
        loadedHandWaiting = r.outcome == HandOutcome::Loaded;
        const bool handEnded =
            r.outcome == HandOutcome::Scored || r.outcome == HandOutcome::Unfinished;
        if (handEnded && opts.quitAfterHands > 0 && ++handsPlayed >= opts.quitAfterHands) break;
    }
    // The table goes: let the last clip finish, then close the sound devices.
    table.waitForSound();
    table.sound().close();
    closeHelp();
    return 0;
}
