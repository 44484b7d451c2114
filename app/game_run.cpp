/*
 * Runs one whole session, from choosing a platform to returning the process exit code. It prepares
 * the data folder, content and server address, builds the app, wires services and screens into the
 * game's singletons, attaches the run's helpers to one lasting object, and then steps frames until
 * something ends the run. The helpers do not stop the loop themselves: they set shared locals such
 * as the goal, the warp result or the tour's state, which the loop tests after each step. What is
 * installed in singletons is taken down before the locals it points to are destroyed.
 */
#include "app/game_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/boot/direct_boot.h"
#include "app/boot/launch_clock.h"
#include "app/boot/memory_trim.h"
#include "app/boot/stop_signal.h"
#include "app/coverage/coverage_finish.h"
#include "app/coverage/coverage_run.h"
#include "app/error_line_watch.h"
#include "app/logging_function_service.h"
#include "app/run_watchers.h"
#include "app/tour/tour_runner.h"
#include "app/warp/warp_area.h"
#include "app/warp/warp_runner.h"
#include "backend/server/embedded_server.h"
#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/audio/audio_asset_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gfx/window_renderer.h"
#include "engine/net/web_client.h"
#include "engine/res/resources.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_asset_loader.h"
#include "engine/video/video_codec.h"
#include "engine/video/video_player.h"
#include "game/assets/asset_environment.h"
#include "game/assets/bundle_manager.h"
#include "game/assets/packet_manager.h"
#include "game/environment/install_game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/boot/initialization.h"
#include "game/frame/preference_manager.h"
#include "game/screens/attendance/attendance_screens.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/diary/diary_screens.h"
#include "game/screens/episode/lobby_game.h"
#include "game/screens/mail/mail_screens.h"
#include "game/screens/mission/mission_screens.h"
#include "game/screens/notice/notice_screens.h"
#include "game/screens/privacy/privacy_screens.h"
#include "game/screens/room/room_screens.h"
#include "game/screens/setting/setting_screens.h"
#include "game/screens/shop/shop_screens.h"
#include "game/screens/story/director_templates.h"
#include "game/screens/story/story_templates.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_account_screens.h"
#include "game/screens/title/ui_bundle.h"
#include "game/screens/tutorial/tutorial_screens.h"
#include "game/screens/wardrobe/wardrobe_screens.h"
#include "game/services/backend_manager.h"
#include "game/services/event_log.h"
#include "game/services/play_events.h"
#include "game/stage/hooks/story_stage_hooks.h"
#include "game/tables/localization_settings.h"
#include "sdk/desktop/desktop_services.h"

namespace fs = std::filesystem;

namespace {

// The frame loop's drawing step in a window: the toolkit's draw list, following the window's size.
class WindowFrameRenderer final : public engine::Renderer {
public:
    // Borrows the UI system and owns the window target; the draw list is a member, so the same
    // list object serves frame after frame.
    WindowFrameRenderer(engine::ui::UiSystem& ui, std::unique_ptr<engine::gfx::WindowRenderer> target)
        : m_Ui(ui), m_Target(std::move(target)) {}
    void render(engine::Scene&) override {
        // The size is compared on each frame and passed on before the draw list is built, so a
        // resized window gets a list laid out for its new size in that same frame.
        int w = m_Target->width(), h = m_Target->height();
        if (w != m_Ui.screenWidth() || h != m_Ui.screenHeight())
            m_Ui.setScreenSize(w, h);
        m_Ui.buildDrawList(m_List);
        m_Target->render(m_List);
    }
    bool presentedLastFrame() const override { return m_Target->presentedLastFrame(); }

private:
    engine::ui::UiSystem& m_Ui;
    std::unique_ptr<engine::gfx::WindowRenderer> m_Target;
    engine::gfx::DrawList m_List;
};

std::string EnvOr(const char* name, const char* fallback) {
    // A variable that is set but empty counts as unset. The value is copied into a string, so the
    // caller does not depend on the environment's storage or on a temporary passed as the
    // fallback.
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Counts events of the --until kind and remembers when the goal was reached.
struct Goal {
    UntilTarget m_Target;
    int m_Seen = 0;
    bool m_Reached = false;
};

}  // namespace

// Returns 0 for a normal end, 1 when setup or a warp's start fails, 2 when a warp refuses its
// episode or row, 3 when no window or renderer can be had, 4 when a goal or tour falls short, and
// 5 when an error line ends a strict run. A coverage run can also return the code of its finishing
// step.
int RunGame(const GameOptions& options) {
    // From the start: error lines of the whole run become events, and end a strict run.
    ErrorLineWatch errors(options.m_Strict);
    // Before the window system starts (it keeps handlers it finds): a stop signal from here on ends the frame
    // loop as a quit does, headless and in a window.
    boot::InstallStopSignals();
    boot::NoteLaunchStep("run");
    // The platform first: a window needs a display.
    std::unique_ptr<engine::Platform> platform;
    // Stays null in a headless run; later code tests it to choose between windowed and silent
    // setup.
    SDL_Window* window = nullptr;
    if (!options.m_Headless) {
        // Asked before creating the platform, so that a machine without a display gets the
        // headless hint instead of the general window failure.
        if (!engine::sdl::displayAvailable()) {
            std::fprintf(
                stderr,
                "storygame: no display to open a window on.\n"
                "Run it without a window instead:  storygame --headless --bot --screenshot-dir shots\n"
                "(or ./dev play, which does that when there is no display)\n");
            return 3;
        }
        engine::sdl::SdlSettings settings;
        settings.m_Title = "Lighthouse Post Office";
        auto sdl = engine::sdl::SdlPlatform::create(settings);
        if (!sdl) {
            std::fprintf(stderr, "storygame: the window could not be opened; try --headless\n");
            return 3;
        }
        // The raw pointer is taken before the move, since sdl is empty afterwards. The platform
        // keeps ownership, and the renderer is created from this pointer later.
        window = sdl->window();
        platform = std::move(sdl);
        boot::NoteLaunchStep("window");
        // The sound device opens beside the server's start and the first frames (a run with no device
        // spends a tenth of a second finding that out); the first sound waits for it.
        engine::AudioSystem::openInBackground(engine::AudioOutput::Device);
    } else {
        engine::HeadlessSettings settings;
        // Language and time zone are overwritten when the options give them; otherwise the
        // defaults of HeadlessSettings stand.
        if (!options.m_Language.empty())
            settings.m_SystemLanguage = options.m_Language;
        if (options.m_HasTimezone)
            settings.m_UtcOffsetMinutes = options.m_UtcOffsetMinutes;
        settings.m_Seed = options.m_Seed;
        settings.m_FramesAwayOnOpenUrl = 30;  // leaving for the store page and coming back
        platform = std::make_unique<engine::HeadlessPlatform>(settings);
    }

    fs::path data = engine::storage::resolveDataFolder(
        options.m_DataDir.empty() ? std::nullopt : std::optional<fs::path>(options.m_DataDir), "storygame");
    std::error_code ec;
    // With an error code the call does not throw, and a folder that already exists is not an
    // error, so a second run in the same place passes.
    fs::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "storygame: cannot create the data folder %s: %s\n", data.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Episode number 0 means no warp was asked for.
    const bool warping = options.m_WarpEpisode != 0;
    if (warping) {
        std::string error;
        auto area = warp::PrepareWarpArea(data, error);
        if (!area) {
            std::fprintf(stderr, "storygame: %s\n", error.c_str());
            return 1;
        }
        // From here on data names the warp's own area, so the server database, preferences and
        // service data of a warp are placed there. This must come before those paths are built.
        data = *area;
    }

    // The environment variable wins over the path built into the program.
    fs::path content = EnvOr("STORYGAME_CONTENT_DIR", STORYGAME_CONTENT_DIR);
    if (!fs::is_directory(content / "package")) {
        std::fprintf(stderr,
                     "storygame: no built demo content in %s\n"
                     "Build it with:  storypack build content --out %s   (./dev play does this)\n",
                     content.c_str(), content.c_str());
        return 1;
    }
    engine::Resources::setRoot(content / "package");
    boot::NoteLaunchStep("data area");

    // The game server: the embedded one unless --server names another.
    backend::EmbeddedServer server;
    // An empty address means the embedded server is to be started; otherwise that block is skipped
    // and the server object stays unstarted.
    std::string serverUrl = options.m_Server;
    if (serverUrl.empty()) {
        backend::ServerOptions serverOptions;
        // Port 0 lets the system pick a free port on the loopback interface, so several runs can
        // go side by side. The port really bound comes back from start and goes into the address
        // below.
        serverOptions.m_Listen = "127.0.0.1:0";
        serverOptions.m_Database = "sqlite:" + (data / "server.sqlite").string();
        serverOptions.m_ContentDir = content.string();
        // An environment setting takes precedence even in a coverage run. Without one, a coverage
        // run uses its own configuration file and other runs use the built-in path.
        serverOptions.m_ConfigFile = EnvOr(
            "STORYGAME_SERVER_CONFIG",
            options.m_Coverage.empty() ? STORYGAME_SERVER_CONFIG : Coverage::ServerConfigFile().c_str());
        serverOptions.m_Threads = 4;
        serverOptions.m_DbConnections = 2;
        int port = server.start(serverOptions);
        if (port == 0) {
            std::fprintf(stderr, "storygame: the embedded server did not start (see the log above)\n");
            return 1;
        }
        serverUrl = "http://127.0.0.1:" + std::to_string(port);
        boot::NoteLaunchStep("server");
    }
    // Trailing slashes are removed so that the paths appended later do not double them: \"host//\"
    // becomes \"host\", and the content address becomes \"host/content/\".
    while (!serverUrl.empty() && serverUrl.back() == '/')
        serverUrl.pop_back();
    // A content address given in the options is used as it stands, so it must already have the
    // form the bundle code expects.
    std::string contentUrl = options.m_Content.empty() ? serverUrl + "/content/" : options.m_Content;

    // Opened after a possible warp has replaced the data folder, and before the language is
    // applied.
    PreferenceManager::Instance()->Open(data / "preferences.json");
    if (!options.m_Language.empty())
        LocalizationSettings::Instance()->SetLanguage(options.m_Language);

    // The app takes ownership of the platform, so the local platform pointer is empty from here
    // on.
    engine::App app(std::move(platform));
    engine::ui::UiSystem ui(app);
    boot::NoteLaunchStep("ui");
    // Sound plays on the device in a window; headless runs keep the same clips and timing silently, and
    // their videos keep the clip's timing without decoding pictures.
    if (!window)
        engine::AudioSystem::open(engine::AudioOutput::Silent);
    engine::registerAudioAssetLoader();
    engine::registerVideoAssetLoader();
    engine::VideoPlayer::setDecodePictures(window != nullptr);
    // The video decoder's libraries load beside the logo in a window, so the title's first clip does not
    // wait for them; a warp loads them only if its episode shows a video.
    if (window && options.m_WarpEpisode == 0)
        engine::preloadVideoCodec();
    // Sound advances by unscaled frame time as a toolkit step, so it keeps pace with the frames
    // and not with the game's time scale.
    app.addToolkitStep([] { engine::AudioSystem::advance(engine::Time::unscaledDeltaTime()); });
    if (window) {
        using Kind = engine::gfx::WindowRenderer::Kind;
        auto target = engine::gfx::WindowRenderer::create(
            window, true, options.m_SoftwareWindow ? Kind::Software : Kind::Accelerated);
        if (!target) {
            std::fprintf(stderr, "storygame: no renderer for the window; try --headless\n");
            return 3;
        }
        // The renderer keeps a reference to ui and takes over the target; a headless run sets no
        // renderer here.
        app.setRenderer(std::make_unique<WindowFrameRenderer>(ui, std::move(target)));
        boot::NoteLaunchStep("renderer");
    }

    int exitCode = 0;
    {
        // The inner block makes the web client and the services go away before the audio system
        // closes and the server stops. The client is declared first because the services are built
        // on it and must be destroyed before it.
        engine::net::WebClient web;
        sdk::DesktopServices::Options serviceOptions;
        serviceOptions.m_DataFolder = data;
        serviceOptions.m_ServerUrl = serverUrl;
        sdk::DesktopServices services(web, serviceOptions);
        LoggingFunctionService functions(services.functions());
        // The stored consent answer is passed along with the services, so play events start from
        // what the player chose earlier.
        PlayEvents::Connect(&services.analytics(), &services.social(), &services.attribution(),
                            services.consent().storedAnswer());

        AssetEnvironment::Configure(&web, data);
        UIBundle::SetContentBaseURL(contentUrl);
        // These are plain pointers into the local services object; they are cleared at the end of
        // this block, before that object is destroyed.
        BackendManager::SetServices(&services.auth(), &services.platformSignIn(), &services.push());
        std::vector<std::string> languages;
        for (const auto& entry : LocalizationSettings::Instance()->GetLanguageDataList())
            languages.push_back(entry.m_Language);
        BackendManager::SetPushLanguages(languages, LocalizationSettings::Instance()->GetCurrentLanguage());

        // The bundle manager goes before the record at a restart: its disposer is added before the install.
        BootSeams::Get().m_RestartDisposers.push_back([] {
            // HasInstance guards both disposals, so a restart before either manager exists skips
            // it. The bundle manager is disposed before the packet manager.
            if (BundleManager::HasInstance())
                BundleManager::Instance()->DisposeObject();
            if (PacketManager::HasInstance())
                PacketManager::Instance()->DisposeObject();
        });
        InstallGameEnvironment(&functions, {&services.vibration()});
        UIRestoreAccount::s_Restart = [] {
            // The boot object is looked up when a restart is asked for, so no pointer to it is
            // kept across scene changes; if none is found, nothing happens.
            if (auto* boot = engine::GameObject::findFirst<Initialization>(true))
                boot->ReStart();
        };

        RegisterCommonTemplates();
        RegisterTitleTemplates();
        StoryTemplates::Register();
        DirectorTemplates::Register();
        StoryStageHooks::Install();  // the stage's texts, names, pictures and atlases come from the game
        LobbyGame::Install();
        NoticeScreens::Install();
        MailScreens::Install();
        SettingScreens::Install(&services.ads());
        WardrobeScreens::Install();
        RoomScreens::Install();
        ShopScreens::Install(&services.ads());
        MissionScreens::Install();
        AttendanceScreens::Install();
        DiaryScreens::Install();
        TutorialScreens::Install();
        PrivacyScreens::Install({&services.consent(), &services.tracking(), &services.ads(),
                                 &services.analytics(), &services.offerwall(), &services.notifications(),
                                 &services.device(), &services.permissions(), &services.review(),
                                 &services.online(), &services.vibration()});

        EventLog& log = EventLog::Instance();
        // An empty path means no events file is wanted. A path that cannot be opened ends the run
        // here, before listeners are added or the first scene is built.
        if (!options.m_Events.empty() && !log.Open(options.m_Events)) {
            std::fprintf(stderr, "storygame: cannot write the events file %s\n", options.m_Events.c_str());
            return 1;
        }
        Goal goal;
        int goalListener = 0;
        if (options.m_Until) {
            goal.m_Target = *options.m_Until;
            goalListener = log.AddListener([&goal](const GameEvent& event) {
                // With a target count of 3, the first two matching events raise m_Seen to 1 and 2,
                // and the third makes it 3 and sets m_Reached. Later matches stop at the first
                // test, so m_Seen stays at 3.
                if (!goal.m_Reached && event.m_Kind == goal.m_Target.m_Kind &&
                    ++goal.m_Seen >= goal.m_Target.m_Count)
                    goal.m_Reached = true;
            });
        }

        engine::GameObject* runObject = engine::GameObject::create("Run");
        // The helpers below are components of this object, so it must outlive scene changes;
        // otherwise the bot, watchers and tour would go with the first scene.
        runObject->setSurvivesSceneChange(true);
        runObject->addComponent<MemoryTrimmer>();
        // A coverage run's screenshots are its diary stops' alone (a shot of every screen of a dozen rounds
        // would bury them).
        runObject->addComponent<LayerWatcher>()->Configure(
            &ui, options.m_Coverage.empty() ? options.m_ScreenshotDir : std::string());
        // The bot (and a warp's account) names its player as a player of the run's language would.
        const std::string botName = LocalizationSettings::Instance()->IsCurrentLanguage("Korean")
                                        ? "\xEB\xAF\xB8\xEB\x82\x98"
                                        : "Mina";
        // Stays null unless the bot or a warp is asked for, which is why the tour callbacks test
        // it before pausing.
        BotPlayer* bot = nullptr;
        if (options.m_Bot || warping) {  // a warp signs in as the bot would
            bot = runObject->addComponent<BotPlayer>();
            bot->m_ChoicePolicy = options.m_BotChoices;
            // This assignment replaces the whole action list, so it must come before the
            // AddBotActions calls, which add to it.
            bot->m_Actions = LobbyGame::BotActions(botName, options.m_BotChoices);
            NoticeScreens::AddBotActions(bot->m_Actions);
            MailScreens::AddBotActions(bot->m_Actions);
            ShopScreens::AddBotActions(bot->m_Actions);
            AttendanceScreens::AddBotActions(bot->m_Actions);
            DiaryScreens::AddBotActions(bot->m_Actions);
            TutorialScreens::AddBotActions(bot->m_Actions);
            PrivacyScreens::AddBotActions(bot->m_Actions);
        }
        CoverageRun* coverage = options.m_Coverage.empty() ? nullptr : runObject->addComponent<CoverageRun>();
        if (coverage)
            coverage->Configure(bot);
        // Lives outside the components because the tour callbacks capture it by reference; it must
        // exist for as long as a tour can take shots.
        ScreenShooter tourShooter(&ui, options.m_ScreenshotDir);
        TourRunner* tour = nullptr;
        int clears = 0;
        int clearListener = 0;
        if (options.m_Tour) {
            clearListener = log.AddListener([&clears](const GameEvent& event) {
                if (event.m_Kind == "episode-cleared")
                    ++clears;
            });
            tour = runObject->addComponent<TourRunner>();
            tour->m_Stops = TourStops();
            tour->m_HasTemplate = [](const std::string& path) {
                return engine::Resources::hasTemplate(path);
            };
            // The bot plays the prologue as a new player; the tour starts in the lobby that follows.
            tour->m_StartWhen = [&clears] {
                // The clear count keeps a lobby shown before the first cleared episode from
                // starting the tour. Once it is above 0, either of the two screens will do.
                return clears > 0 && (CurrentScreen() == "UILobby" || CurrentScreen() == "UIAttendance");
            };
            tour->m_OnStart = [bot] {
                // Pausing the bot keeps it from pressing things while the tour drives the screens.
                if (bot)
                    bot->m_Paused = true;
            };
            tour->m_Shoot = [&tourShooter](int number, const std::string& screen) {
                tourShooter.Shoot("tour-", number, screen);
            };
        }

        int warpExit = -1;  // set when a warp refused its episode or row (2) or its episode ended (0)
        if (warping) {
            auto* warp = runObject->addComponent<WarpRunner>();
            warp->m_Episode = options.m_WarpEpisode;
            warp->m_Row = options.m_WarpRow;
            warp->m_Bot = bot;
            // False when the bot is there for the sign-in alone, so the warp can tell that case
            // from a bot run.
            warp->m_BotPlays = options.m_Bot;
            warp->m_PlayerName = botName;
            warp->m_OnRefused = [&warpExit, &options](const std::string& why) {
                std::fprintf(stderr, "storygame: --episode %d --row %d: %s\n", options.m_WarpEpisode,
                             options.m_WarpRow, why.c_str());
                warpExit = 2;
            };
            warp->m_OnEnded = [&warpExit] {
                std::fprintf(stderr, "storygame: the warped episode ended\n");
                warpExit = 0;
            };
            auto* direct = runObject->addComponent<DirectBoot>();
            direct->m_OnFailed = [&warpExit](const std::string& why) {
                // The callbacks store a result instead of leaving at once; the frame loop sees it
                // after the current step, and the common teardown still runs.
                std::fprintf(stderr, "storygame: the warp could not start: %s\n", why.c_str());
                warpExit = 1;
            };
            // The hook sits in a singleton while the component belongs to the scene, so it holds a
            // weak reference and does nothing if the component is already gone.
            engine::Weak<DirectBoot> directBoot(direct);
            BootSeams::Get().m_StartInPlaceOfTitle = [directBoot] {
                if (DirectBoot* start = directBoot.get())
                    start->Begin();
            };
        }

        if (coverage) {
            // After the rounds: the endings reached, in the diary, replayed.
            tour = runObject->addComponent<TourRunner>();
            tour->m_Stops = DiaryEndingStops();
            tour->m_HasTemplate = [](const std::string& path) {
                return engine::Resources::hasTemplate(path);
            };
            // Waits for both the end of the rounds and the lobby, so the diary replays do not
            // begin in the middle of an episode.
            tour->m_StartWhen = [coverage] { return coverage->Done() && CurrentScreen() == "UILobby"; };
            tour->m_OnStart = [bot] {
                if (bot)
                    bot->m_Paused = true;
            };
            tour->m_Shoot = [&tourShooter](int number, const std::string& screen) {
                tourShooter.Shoot("coverage-", number, screen);
            };
        }

        boot::NoteLaunchStep("screens");
        // Built after templates, services, hooks and helpers are in place, so that the first scene
        // finds them when it starts.
        FirstScene::Build();
        boot::NoteLaunchStep("first scene");

        // Without a frame limit a bot run still ends: ten minutes of game time is far more than any goal
        // needs.
        // A coverage run plays up to its most rounds.
        const int frameLimit = options.m_Frames > 0 ? options.m_Frames
                               : coverage           ? 36000 * CoverageRun::kMAX_ROUNDS
                                                    : (options.m_Bot && options.m_Until ? 36000 : 0);
        // A steady clock is used, so changing the system time during a run does not distort the
        // coverage report's seconds.
        const auto started = std::chrono::steady_clock::now();
        int frame = 0;
        bool quit = false;
        while (true) {
            // Set before the step, so events logged during it carry that step's number; the first
            // step is frame 0.
            log.SetFrame(frame);
            if (boot::StopSignalReceived() != 0) {
                std::fprintf(stderr, "storygame: stopped by signal %d\n", boot::StopSignalReceived());
                quit = true;
                break;
            }
            if (!app.step()) {
                quit = true;
                break;
            }
            // Services are updated after the app's step. A step that reports a quit leaves the
            // loop first, so it gets no service update and is not counted in frame.
            services.update();
            ++frame;
            // Error lines are polled before the goal is tested, so a strict run ends by its error
            // even if the goal was reached in the same frame.
            if (!errors.Poll())
                break;
            // The warp result starts at -1, so 0, an episode that ended normally, stops the loop
            // just as the failure codes 1 and 2 do.
            if (goal.m_Reached || warpExit >= 0)
                break;
            if (tour && tour->Done())
                break;
            // A limit of 0 means none. A frame count from the options comes first; otherwise a
            // coverage run gets 36000 * 12 = 432000 frames, and a bot run with a goal gets 36000,
            // which is 600 seconds at 60 frames a second.
            if (frameLimit > 0 && frame >= frameLimit)
                break;
        }
        // The listeners capture locals of this block by reference, while the log is a singleton
        // that outlives them, so they are removed before the block ends. An id of 0 means none was
        // added.
        if (clearListener)
            log.RemoveListener(clearListener);
        if (goalListener)
            log.RemoveListener(goalListener);
        // A tour passes when it finished and its book holds no failed stop; one cut short by a
        // quit or the frame limit gives 4. With a goal set, the goal decides instead.
        if (tour && !(tour->Done() && tour->Book().Count(kTOUR_RESULT::Failed) == 0) && !options.m_Until)
            exitCode = 4;
        BootSeams::Get().m_StartInPlaceOfTitle = nullptr;
        // The checks from here down run in rising order of precedence, since a later assignment
        // replaces an earlier code. A warp result of 0 falls through to the goal report, so a
        // warped episode that ends before its goal still gives 4.
        if (warpExit > 0)
            exitCode = warpExit;
        else if (options.m_Until && !errors.Failed()) {
            if (goal.m_Reached) {
                std::fprintf(stderr, "storygame: reached %s:%d after %d frames\n",
                             goal.m_Target.m_Kind.c_str(), goal.m_Target.m_Count, frame);
            } else {
                std::fprintf(stderr,
                             "storygame: did not reach %s:%d (%s after %d frames; saw %d; last screen %s)\n",
                             goal.m_Target.m_Kind.c_str(), goal.m_Target.m_Count,
                             quit ? "the game quit" : "stopped", frame, goal.m_Seen, CurrentScreen().c_str());
                exitCode = 4;
            }
        }
        if (coverage) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // A nonzero code replaces what was set so far; zero leaves an earlier failure, such as
            // a failed diary tour, standing.
            if (const int code = Coverage::FinishRun(*coverage, options.m_Coverage, seconds, frame);
                code != 0)
                exitCode = code;
        }
        // Comes last so that 5 wins over the other codes. In a run that is not strict, errors are
        // reported below and the exit code is left alone.
        if (errors.Failed()) {
            std::fprintf(stderr, "storygame: strict run ended at frame %d by an error line: %s\n", frame,
                         errors.FirstError().c_str());
            exitCode = 5;
        } else if (errors.Errors() > 0) {
            std::fprintf(stderr, "storygame: %d error lines (log-error events); the first: %s\n",
                         errors.Errors(), errors.FirstError().c_str());
        }
        log.Close();
        // The scene goes first, while the environment and services are still installed, because
        // components may use them as they are destroyed. The singletons then let go of the
        // services before the block's end destroys those.
        app.scene().destroyAll();
        UninstallGameEnvironment();
        AssetEnvironment::Reset();
        BackendManager::SetServices(nullptr, nullptr, nullptr);
        PlayEvents::Disconnect();
    }
    engine::AudioSystem::close();
    // The server stops after the web client and services are gone, so it is there for them until
    // the end of their lives.
    server.stop();
    return exitCode;
}
