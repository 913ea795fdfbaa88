/*
 * Turns the command line into Options, or into an exit code when there is nothing to run.
 * ParseCommandLine first declares the options, bound to fields of Options or to local variables,
 * with checks that look at one value alone. After parsing, it tests the combinations by asking how
 * often an option was given. Both kinds of failure end in the same handlers; on success the locals
 * are copied over and the default folders are worked out where none was named.
 */
#include "app/options.hpp"

#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/asset_location.hpp"
#include "app/option_checks.hpp"
#include "engine/render/quality.hpp"
#include "engine/services/ad_network.hpp"
#include "game/net/join_target.hpp"

namespace hexfall {

std::filesystem::path DefaultDataDir() {
    // An empty variable counts as unset, here and for HOME, so the path does not become a bare
    // relative "hexfall".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hexfall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hexfall";
    // With neither variable set, progress goes into the working directory.
    return std::filesystem::current_path() / "hexfall-data";
}

std::filesystem::path DefaultAssetDir() {
    // A non-empty variable wins over the search that starts from the program's own location.
    if (const char* dir = std::getenv("HEXFALL_ASSET_DIR"); dir && *dir)
        return dir;
    return FindAssetDir(OwnExecutable());
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    CLI::App cli{"Hexfall: the last one standing on the crumbling hexagons wins."};
    // The fixed name keeps the help the same whatever path the program was started by.
    cli.name("hexfall");
    Options options;
    // These locals, like the later ones, are bound by reference and filled by parse, so they must
    // stay in scope until it has run.
    std::uint64_t seed = 0;
    std::string dataDir;
    std::string assetDir;

    cli.add_flag("--headless", options.headless, "Run without a window, on a virtual clock");
    // The check refuses 0 and negatives, so the -1 that means no limit comes from leaving the
    // option out.
    cli.add_option("--frames", options.frames, "Stop after N frames")
        ->type_name("N")
        ->check(PositiveWholeNumber());
    // The option's handle is kept because 0 is a valid seed: the value alone could not tell
    // "--seed 0" from no seed.
    auto* seedOption = cli.add_option("--seed", seed,
                                      "Seed of the shared random generator; with --headless the "
                                      "same seed replays the same match")
                           ->type_name("S")
                           ->check(SeedNumber());
    cli.add_option("--data-dir", dataDir,
                   "Where progress is stored (default: $XDG_DATA_HOME/hexfall or "
                   "~/.local/share/hexfall)")
        ->type_name("DIR")
        ->check(NotEmpty("a folder"));
    // Clearing the description of the built-in check keeps its own wording out of the help, which
    // already says DIR.
    cli.add_option("--assets", assetDir,
                   "Folder with Resources/ and Scenes/ (default: share/hexfall beside the "
                   "program's bin/, or the source tree's assets/ from a build tree)")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    std::string screenshot;
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Write a PNG of the window, then exit")
            ->type_name("FILE.png")
            ->check(NotEmpty("a file name"));
    // The delay has a default of 2 seconds, so the handle is needed later to tell whether it was
    // typed.
    auto* after =
        cli.add_option("--after", options.screenshotAfter, "Seconds before --screenshot is taken")
            ->type_name("SECONDS")
            ->check(NonNegativeSeconds());
    cli.add_flag("--bench-render", options.benchRender,
                 "Draw the benchmark arena for 600 frames and print frame times");
    // The accepted names come from the engine's own quality levels, so the check follows that
    // list; the help text beside it is written by hand and must be kept in step.
    std::vector<std::string> qualityNames;
    const engine::render::QualitySettings qualities;
    for (const engine::render::QualityLevel& level : qualities.Levels())
        qualityNames.push_back(level.name);
    cli.add_option("--quality", options.quality, "Rendering quality: Low, Medium, High or Ultra")
        ->type_name("LEVEL")
        ->check(OneOf(qualityNames));
    // The flag is negative while the field is positive; it is inverted once parsing is over.
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    cli.add_option("--ads", options.ads,
                   "Ad fill: always, never, delay or delay:<seconds> (default always)")
        ->type_name("FILL")
        ->check([](const std::string& value) {
            // The parsed fill is used here just as a test. Options keeps the text itself, such as
            // "delay:5".
            return engine::services::ParseAdFill(value)
                       ? std::string()
                       : "expected always, never, delay or delay:<seconds>";
        });
    auto* botsOnly = cli.add_flag("--bots-only", options.botsOnly,
                                  "A match of 21 bots and nobody else: with --headless, print "
                                  "who falls when; in a window, watch it live");
    auto* autoplay = cli.add_flag("--autoplay", options.autoplay,
                                  "The game plays itself through its windows, headless or in a "
                                  "window, printing one line per match");
    // This check lets 0 through because a server takes it as no limit; the other modes refuse it
    // after parsing, when the mode is known.
    auto* matches =
        cli.add_option("--matches", options.matches,
                       "Matches to play, with --bots-only, --autoplay, --server or --join (the "
                       "next match follows in the same run); default 1; with --server 0 is no "
                       "limit")
            ->type_name("N")
            ->check(WholeNumber());
    std::string report;
    auto* reportOption =
        cli.add_option("--report", report,
                       "With --bots-only: write one CSV row per elimination (match, seed, place, "
                       "difficulty, time, floor)")
            ->type_name("FILE.csv")
            ->check(NotEmpty("a file name"));
    std::string replay;
    // There is no NotEmpty check here: an empty name is refused after parsing with its own
    // message.
    auto* replayOption =
        cli.add_option("--replay", replay,
                       "Play back a recorded match (the last one is replays/last.hxr in the data "
                       "directory): with --headless, print its eliminations")
            ->type_name("FILE.hxr");
    cli.add_option("--language", options.language,
                   "Language of the texts: en, ru, uk, zh, ja (default: as chosen in the "
                   "settings, else the desktop's locale)")
        ->type_name("CODE");
    cli.add_flag("--verbose", options.verbose,
                 "Also print the detail: each manager registered, each record saved, each "
                 "window opened");
    auto* server = cli.add_flag("--server", options.server,
                                "Serve a room of up to 21 seats on a UDP port, headless: people "
                                "who join take seats, bots the rest");
    auto* port = cli.add_option("--port", options.port,
                                "With --server: the UDP port (default 7457; 0 takes a free one)")
                     ->type_name("N");
    // The range starts at 1, so the field's 0, which leaves the start to the 20-second wait, means
    // the option was left out.
    auto* players = cli.add_option("--players", options.players,
                                   "With --server and no host: start a match once N people are "
                                   "in (else 20 s after the first one came)")
                        ->type_name("N")
                        ->check(CLI::Range(1, 21));
    auto* hostTokenEnv =
        cli.add_flag("--host-token-env", options.hostTokenEnv,
                     "With --server: the host's secret is read from $HEXFALL_HOST_TOKEN; only "
                     "the client presenting it starts each match");
    auto* join = cli.add_option("--join", options.join,
                                "Join the room at HOST[:PORT] (a name, an IPv4 address or [v6]; "
                                "port 7457 unless given)")
                     ->type_name("HOST[:PORT]")
                     ->check([](const std::string& value) {
                         // ParseJoinTarget explains a refusal in why, and that text becomes the
                         // usage error. The target is kept as typed.
                         std::string why;
                         return vinto::game::net::ParseJoinTarget(value, why) ? std::string() : why;
                     });
    std::string netTrace;
    auto* netTraceOption =
        cli.add_option("--net-trace", netTrace,
                       "With --join: write one JSON line per frame of what this client shows")
            ->type_name("FILE")
            ->check(NotEmpty("a file name"));
    std::string remoteConfig;
    // Left out, the path stays empty, which stands for the file in the data directory. A named
    // file must exist.
    cli.add_option("--remote-config", remoteConfig,
                   "A JSON file that plays the remote-configuration server (default: "
                   "remote_config.json in the data directory)")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));

    try {
        // The combination checks below sit in the same try block, so their ValidationError is
        // reported just like an error from parse itself.
        cli.parse(argc, argv);
        if (botsOnly->count() > 0 && autoplay->count() > 0)
            throw CLI::ValidationError("--autoplay", "plays the player's matches, not --bots-only");
        // An empty replayFile means playing the game, so without this test --replay "" would
        // quietly start an ordinary game.
        if (replayOption->count() > 0 && replay.empty())
            throw CLI::ValidationError("--replay", "needs a file (got \"\")");
        if (replayOption->count() > 0 && (botsOnly->count() > 0 || autoplay->count() > 0))
            throw CLI::ValidationError("--replay",
                                       "plays a recorded match, not --autoplay or --bots-only");
        // The count is tested, not the value, because a typed "--matches 1" looks the same as the
        // default.
        if (matches->count() > 0 && !options.botsOnly && !options.autoplay && !options.server &&
            join->count() == 0)
            throw CLI::ValidationError("--matches",
                                       "needs --bots-only, --autoplay, --server or --join");
        // "--autoplay --matches 0" passes the test above, since it has a mode, and is stopped
        // here; "--server --matches 0" goes through.
        if (matches->count() > 0 && options.matches == 0 && server->count() == 0)
            throw CLI::ValidationError("--matches",
                                       "expected a whole number, 1 or more (0, no limit, is for "
                                       "--server)");
        // A server excludes the modes that play, watch or join a match.
        if (server->count() > 0 && (botsOnly->count() > 0 || autoplay->count() > 0 ||
                                    join->count() > 0 || replayOption->count() > 0))
            throw CLI::ValidationError("--server", "serves a room; it plays nothing itself");
        // Autoplay is absent from this test on purpose of the interface: with --join, a bot drives
        // the own car.
        if (join->count() > 0 && (botsOnly->count() > 0 || replayOption->count() > 0))
            throw CLI::ValidationError("--join", "plays in a room, not --bots-only or --replay");
        // All three have defaults that look valid, so the counts show whether they were typed;
        // get_name puts the offending option into the message.
        for (const CLI::Option* only : {port, players, hostTokenEnv})
            if (only->count() > 0 && server->count() == 0)
                throw CLI::ValidationError(only->get_name(), "needs --server");
        if (netTraceOption->count() > 0 && join->count() == 0)
            throw CLI::ValidationError("--net-trace", "needs --join");
        if (reportOption->count() > 0 && !options.botsOnly)
            throw CLI::ValidationError("--report", "needs --bots-only");
        if (after->count() > 0 && screenshotOption->count() == 0)
            throw CLI::ValidationError("--after", "needs --screenshot");
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "hexfall: " << e.what() << "\n"
                  << "Run 'hexfall --help' for usage.\n";
        return {std::nullopt, 2};
    }
    // Without --seed the optional stays empty, which keeps "no seed asked for" apart from seed 0.
    if (seedOption->count() > 0)
        options.seed = seed;
    options.screenshotFile = screenshot;
    options.vsync = !noVsync;
    options.remoteConfigFile = remoteConfig;
    options.reportFile = report;
    options.replayFile = replay;
    options.netTraceFile = netTrace;
    // Both checks refuse an empty text, so an empty string here means the option was not given.
    // The defaults are worked out only then, and not at all after --help or a usage error.
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    options.assetDir = assetDir.empty() ? DefaultAssetDir() : std::filesystem::path(assetDir);
    return {options, 0};
}

}  // namespace hexfall
