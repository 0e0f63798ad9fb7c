// The main of the benchmarks that drive the window: offscreen, with a scratch folder
// for the settings, removed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto home = std::filesystem::temp_directory_path() /
                      ("vx212-" + std::filesystem::path(argv[0]).filename().string());
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // Started outside its install folder the window keeps settings in the working
    // directory: make that the scratch folder too.
    std::filesystem::create_directories(home);
    std::filesystem::current_path(home);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
}
