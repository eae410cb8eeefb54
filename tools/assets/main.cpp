// ct2-assets: draws every picture and synthesises every sound of the game into a folder,
// under the paths the game loads them from.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app_icon.h"
#include "cli/option_parser.h"
#include "asset_parts.h"
#include "asset_recipe.h"

namespace {

// Exit status for a bad command line or an --only path that no recipe has. Duplicate paths and
// failures while writing give 1 instead.
constexpr int kBadArguments = 2;
// More parts than this would leave some without a folder to make.
constexpr int kMostParts = 64;

constexpr const char* kUsage =
    "usage: ct2-assets --out DIR [--only PATH | --part K/N]\n"
    "       ct2-assets --icons DIR\n"
    "       ct2-assets --list [--part K/N]\n"
    "       ct2-assets --help | --version\n"
    "\n"
    "  --out DIR    write every asset under DIR, creating folders as needed\n"
    "  --only PATH  with --out: write just the asset PATH (as printed by --list)\n"
    "  --part K/N   with --out or --list: only part K of N (1 to N); the N parts together are every\n"
    "               asset, each once, so that N runs at once can share the work\n"
    "  --icons DIR  write the game's desktop icon in every size as DIR/hicolor/NxN/apps/cindertrack.png\n"
    "  --list       print the path of every asset, one per line, and write nothing\n"
    "  --help       show this text\n"
    "  --version    print the version\n";

// What the command line asked for. Part 1 of 1 is the whole list, so main can call recipesOfPart
// whether or not --part was given.
struct Options {
    bool help = false;
    bool list = false;
    bool version = false;
    std::optional<std::filesystem::path> icons;
    std::optional<std::filesystem::path> out;
    std::optional<std::string> only;
    int part = 1;
    int parts = 1;
};

// "K/N" with 1 <= K <= N.
void takePart(const std::string& text, Options& options) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) throw cli::UsageError("--part takes K/N, for example 2/4");
    // N is read before K because it is the upper limit for K: in 2/4, K is read against the range
    // 1 to 4.
    options.parts = static_cast<int>(cli::wholeNumber("--part", text.substr(slash + 1), 1, kMostParts));
    options.part = static_cast<int>(cli::wholeNumber("--part", text.substr(0, slash), 1, options.parts));
}

// Returns nothing, after printing why, when the arguments make no sense.
std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    // Builds the handler for an option that takes a value. The handler keeps a reference to a
    // field of options, so it may only run while options is alive, as it is during the parse
    // below.
    auto nonEmpty = [](const char* option, auto& field) {
        return [option, &field](const std::string& v) {
            if (v.empty()) throw cli::UsageError(std::string(option) + " needs a value");
            field = v;
        };
    };
    cli::OptionParser parser;
    parser.flag("--help", [&] { options.help = true; })
        .flag("-h", [&] { options.help = true; })
        .flag("--list", [&] { options.list = true; })
        .flag("--version", [&] { options.version = true; })
        .value("--icons", nonEmpty("--icons", options.icons))
        .value("--out", nonEmpty("--out", options.out))
        .value("--only", nonEmpty("--only", options.only))
        .value("--part", [&](const std::string& v) { takePart(v, options); });
    // The handlers registered above throw UsageError too, so a bad --part or an empty value is
    // reported in the same way as the parser's own errors. argv[0], the program's name, is
    // skipped.
    try {
        parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "ct2-assets: %s\n", error.what());
        return std::nullopt;
    }
    // --only and --part merely narrow another mode, so on their own they count as nothing to do.
    if (!options.help && !options.version && !options.list && !options.out && !options.icons) {
        std::fprintf(stderr, "ct2-assets: nothing to do: give --out DIR, --icons DIR or --list\n");
        return std::nullopt;
    }
    if (options.only && !options.out) {
        std::fprintf(stderr, "ct2-assets: --only needs --out DIR\n");
        return std::nullopt;
    }
    // This looks at the number of parts, not at whether --part was given, so 1/1, which means
    // everything, is accepted in every mode.
    if (options.parts > 1 && (options.only || (!options.out && !options.list))) {
        std::fprintf(stderr, "ct2-assets: --part goes with --out DIR or --list, not with --only\n");
        return std::nullopt;
    }
    return options;
}

// The order of these calls matters beyond the output of --list: folders are dealt to parts as they
// first appear, so moving a call can move folders to other parts. Runs that share the work must
// all build the same list.
std::vector<ct2assets::AssetRecipe> allRecipes() {
    std::vector<ct2assets::AssetRecipe> recipes;
    ct2assets::addAppRecipes(recipes);
    ct2assets::addCarRecipes(recipes);
    ct2assets::addResultsRecipes(recipes);
    ct2assets::addGhostRecipes(recipes);
    ct2assets::addMyGhostsRecipes(recipes);
    ct2assets::addRaceRecipes(recipes);
    ct2assets::addMenusRecipes(recipes);
    ct2assets::addOnlineRecipes(recipes);
    ct2assets::addChampRecipes(recipes);
    return recipes;
}

// Two recipes for one path would silently overwrite each other.
bool pathsAreUnique(const std::vector<ct2assets::AssetRecipe>& recipes) {
    std::set<std::string> seen;
    bool unique = true;
    for (const auto& recipe : recipes) {
        // insert gives false in second when the path is already in the set. The loop carries on
        // after that, so one run names every clash.
        if (!seen.insert(recipe.path).second) {
            std::fprintf(stderr, "ct2-assets: two recipes make %s\n", recipe.path.c_str());
            unique = false;
        }
    }
    return unique;
}

// Exceptions end here as a message and a false result, which lets the caller go on to the next
// recipe.
bool make(const ct2assets::AssetRecipe& recipe, const std::filesystem::path& outDir) {
    const std::filesystem::path file = outDir / recipe.path;
    try {
        std::filesystem::create_directories(file.parent_path());
        recipe.make(file);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ct2-assets: %s: %s\n", recipe.path.c_str(), e.what());
        // With an error_code, remove reports a failure there instead of throwing, so a file that
        // cannot be removed does not raise a new exception out of this handler.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);  // never leave a half-written file behind
        return false;
    }
}

}  // namespace

// The modes are tried in a fixed order, and the first that applies returns: help, version, icons,
// list, a single asset, then the full run. So --icons given with --out writes only the icons, and
// --list with --out writes nothing.
int main(int argc, char** argv) {
    const std::optional<Options> options = parseArguments(argc, argv);
    // The reason has already been printed by parseArguments. The usage text follows on stderr
    // here, but goes to stdout when asked for with --help.
    if (!options) {
        std::fputs(kUsage, stderr);
        return kBadArguments;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("ct2-assets %s\n", CT2_VERSION);
        return 0;
    }
    if (options->icons) {
        try {
            ct2assets::writeAppIcons(*options->icons);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ct2-assets: icons: %s\n", e.what());
            return 1;
        }
    }

    const std::vector<ct2assets::AssetRecipe> every = allRecipes();
    // Checked on the full list before it is split, so a clash stops each of the N runs and not
    // just the one whose part contains it.
    if (!pathsAreUnique(every)) return 1;
    const std::vector<ct2assets::AssetRecipe> recipes = ct2assets::recipesOfPart(every, options->part, options->parts);

    if (options->list) {
        for (const auto& recipe : recipes) std::printf("%s\n", recipe.path.c_str());
        return 0;
    }

    // parseArguments refuses --only without --out or with several parts, so out is set here and
    // recipes is still the full list.
    if (options->only) {
        for (const auto& recipe : recipes)
            if (recipe.path == *options->only) return make(recipe, *options->out) ? 0 : 1;
        std::fprintf(stderr, "ct2-assets: no asset is called '%s' (see --list)\n",
                     options->only->c_str());
        return kBadArguments;
    }

    // The other modes have returned by now, so out must be set. Failures are counted rather than
    // ending the loop: one run makes all it can, names each asset that failed and still exits with
    // 1.
    int failures = 0;
    for (const auto& recipe : recipes)
        if (!make(recipe, *options->out)) ++failures;
    if (failures > 0) {
        std::fprintf(stderr, "ct2-assets: %d of %zu assets failed\n", failures, recipes.size());
        return 1;
    }
    return 0;
}
