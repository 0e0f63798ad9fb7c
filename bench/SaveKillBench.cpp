// Crash consistency of saves: a child saves 2.0 MB of data sets over a 2.4 MB file and
// is killed at a random moment of the save; then the file and the per-user folder are
// looked at as the next start would. Normal saves (temporary file and rename) and
// saves written in place (another user's file, or, without root, a folder without
// write access). Every outcome must be the old file, the complete new one, or a
// complete copy that the start-up names.
//     save_kill_bench [KILLS per kind, 200] [FOLDER, the temporary folder]
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "datasets/DataSetFileFormat.h"
#include "datasets/DataSetFileSave.h"
#include "datasets/SaveCopy.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Data-set lines of about `bytes` bytes in all, `mark` in every value.
std::vector<std::string> Lines(size_t bytes, char mark) {
    std::vector<std::string> lines = {"Number\t[Date]\t[Time]\t[Diff] = ms\t[Value] = N"};
    const std::string values(std::string("\t ") + std::string(5, mark));
    for (size_t size = 0, n = 1; size < bytes; ++n) {
        lines.push_back(std::to_string(n) + "\t08.12.2026\t14:03:27\t250" + values + values +
                        values + values + values);
        size += lines.back().size() + 2;
    }
    return lines;
}

struct Save {
    fs::path file;
    fs::path copies;
    const std::vector<std::string>* lines;
};

// Starts a child that saves; returns once it is about to, with its pid.
pid_t StartSave(const Save& save) {
    int ready[2];
    if (pipe(ready) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        [[maybe_unused]] const ssize_t said = write(ready[1], "s", 1);
        _exit(vx::SaveDataLines(save.file.string(), *save.lines, save.copies) ? 1 : 0);
    }
    close(ready[1]);
    char byte = 0;
    [[maybe_unused]] const ssize_t heard = read(ready[0], &byte, 1);
    close(ready[0]);
    return child;
}

void Prepare(const fs::path& folder, const std::string& old, bool inPlace) {
    fs::create_directories(folder);
    chmod(folder.c_str(), 0755);
    fs::remove_all(folder);
    fs::create_directories(folder / "shared");
    fs::create_directories(folder / "per-user");
    const fs::path file = folder / "shared/run.txt";
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(old.data(), 1, old.size(), out);
    std::fclose(out);
    if (inPlace) {
        if (geteuid() == 0) {
            [[maybe_unused]] const int owned = chown(file.c_str(), 65533, 65533);
        } else {
            chmod((folder / "shared").c_str(), 0555);
        }
    }
}

std::string Read(const fs::path& file) {
    std::string bytes;
    if (FILE* in = std::fopen(file.c_str(), "rb")) {
        char block[65536];
        for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) {
            bytes.append(block, got);
        }
        std::fclose(in);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    vx::test::TempFolder temp;
    const fs::path root = argc > 2 ? fs::path(argv[2]) / "vx212-save-kills" : temp.Path();
    const std::vector<std::string> oldLines = Lines(2'400'000, 'o');
    const std::vector<std::string> newLines = Lines(2'000'000, 'n');
    const std::string old = vx::EncodeDataLines(oldLines);
    const std::string bytes = vx::EncodeDataLines(newLines);
    std::mt19937_64 random(std::random_device{}());
    int broken = 0;
    for (const bool inPlace : {false, true}) {
        const Save save{root / "shared/run.txt", root / "per-user", &newLines};
        // How long one save takes, from the moment the child is about to save.
        Prepare(root, old, inPlace);
        const Clock::time_point start = Clock::now();
        int status = 0;
        waitpid(StartSave(save), &status, 0);
        const auto took = Clock::now() - start;
        if (Read(save.file) != bytes) {
            std::fprintf(stderr, "a save without a kill failed\n");
            return 1;
        }
        std::map<std::string, int> outcomes;
        for (int k = 0; k < kills; ++k) {
            Prepare(root, old, inPlace);
            std::uniform_int_distribution<long> delay(0, took.count());
            const pid_t child = StartSave(save);
            std::this_thread::sleep_for(Clock::duration(delay(random)));
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            const bool ended = WIFEXITED(status);
            const std::string now = Read(save.file);
            const std::vector<vx::FileMessage> named = vx::LeftSaveCopies(save.copies);
            std::string copy;
            for (const auto& entry : fs::directory_iterator(save.copies)) {
                copy = Read(entry.path());
            }
            const bool copyNamed = named.size() == 1 && copy == bytes &&
                                   named[0].text.find(save.file.string()) != std::string::npos;
            std::string outcome;
            if (now == old) {
                outcome = copyNamed ? "old file, complete copy named" : "old file";
            } else if (now == bytes) {
                outcome = ended ? "new file (the save had ended)" : "new file";
            } else if (copyNamed) {
                outcome = "file incomplete, complete copy named";
            } else {
                outcome = "BROKEN";
                ++broken;
            }
            if (!named.empty() && !copyNamed) {
                outcome += ", a wrong copy named";
                ++broken;
            }
            ++outcomes[outcome];
        }
        Prepare(root, "", false);
        std::printf("%s (one save %.1f ms), %d kills:\n",
                    inPlace ? "written in place" : "normal save",
                    std::chrono::duration<double, std::milli>(took).count(), kills);
        for (const auto& [outcome, count] : outcomes) {
            std::printf("  %4d  %s\n", count, outcome.c_str());
        }
    }
    fs::remove_all(root);
    return broken == 0 ? 0 : 1;
}
