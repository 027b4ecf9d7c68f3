// Starting an application: App construction with and without the Tavrin
// bundle, then loading the example settings page; and the asset-folder
// loader, a hit in the second of three folders and a miss, beside the same
// search without the confinement check.
//
// Goals: construction <= 2 ms; confinement adds <= 5 % to a hit; a miss
// costs one open attempt per folder (count them with
// `strace -f -e trace=openat` over BM_LoaderMiss).
#include "app/shell/asset_loader.hpp"
#include "orvaneui/app.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvaneui;
namespace fs = std::filesystem;

std::string settings_page() {
    std::ifstream in(ORVANEUI_EXAMPLES_DIR "/settings.html", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

App::Config config_with_bundle(bool bundle) {
    App::Config config;
    config.no_bundle_tavrin = !bundle;
    return config;
}

void BM_AppConstruction(benchmark::State& state) {
    const App::Config config = config_with_bundle(state.range(0) != 0);
    for (auto _ : state) {
        App app(config);
        benchmark::DoNotOptimize(&app);
    }
    state.SetLabel(state.range(0) ? "with the Tavrin bundle" : "without the bundle");
}
BENCHMARK(BM_AppConstruction)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_AppConstructionAndSettingsPage(benchmark::State& state) {
    const App::Config config = config_with_bundle(state.range(0) != 0);
    const std::string page = settings_page();
    if (page.empty()) state.SkipWithError("examples/settings.html not found");
    for (auto _ : state) {
        App app(config);
        app.load_html(page);
        benchmark::DoNotOptimize(&app);
    }
    state.SetLabel(state.range(0) ? "with the Tavrin bundle" : "without the bundle");
}
BENCHMARK(BM_AppConstructionAndSettingsPage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Three folders under a fresh temporary folder; the stylesheet lies in the
// second only.
struct Folders {
    fs::path root;
    std::vector<std::string> list;

    Folders() {
        std::string name = (fs::temp_directory_path() / "orvaneui-bench-XXXXXX").string();
        root = mkdtemp(name.data()) ? fs::path(name) : fs::path();
        for (const char* folder : {"first", "second", "third"}) {
            fs::create_directories(root / folder);
            list.push_back((root / folder).string());
        }
        std::ofstream(root / "second" / "panel.css") << std::string(4096, 'p');
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// The same search with no confinement check: join, normal form, read.
detail::ResourceLoader unconfined_loader(std::vector<std::string> folders) {
    return [folders = std::move(folders)](std::string_view url) -> std::string {
        if (!detail::local_asset_url(url)) return {};
        for (const std::string& folder : folders) {
            std::string bytes = detail::read_file((fs::path(folder) / fs::path(url)).lexically_normal());
            if (!bytes.empty()) return bytes;
        }
        return {};
    };
}

void run_loader(benchmark::State& state, const detail::ResourceLoader& load, std::string_view url,
                std::size_t expected) {
    for (auto _ : state) {
        std::string bytes = load(url);
        if (bytes.size() != expected) state.SkipWithError("unexpected answer");
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_LoaderHitInSecondFolder(benchmark::State& state) {
    const Folders folders;
    run_loader(state, detail::make_asset_resource_loader(folders.list), "css/../panel.css", 4096);
}
BENCHMARK(BM_LoaderHitInSecondFolder)->Unit(benchmark::kMicrosecond);

void BM_LoaderHitInSecondFolderUnconfined(benchmark::State& state) {
    const Folders folders;
    run_loader(state, unconfined_loader(folders.list), "css/../panel.css", 4096);
}
BENCHMARK(BM_LoaderHitInSecondFolderUnconfined)->Unit(benchmark::kMicrosecond);

void BM_LoaderMiss(benchmark::State& state) {
    const Folders folders;
    run_loader(state, detail::make_asset_resource_loader(folders.list), "missing.css", 0);
}
BENCHMARK(BM_LoaderMiss)->Unit(benchmark::kMicrosecond);

void BM_LoaderMissUnconfined(benchmark::State& state) {
    const Folders folders;
    run_loader(state, unconfined_loader(folders.list), "missing.css", 0);
}
BENCHMARK(BM_LoaderMissUnconfined)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
