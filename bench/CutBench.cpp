// How fast the cut writes its pieces against plain writes of the same files, and how much
// memory it holds at its peak. Natively, at a display depth of 32.
//
//   cut_bench [--workdir DIR]   DIR keeps the sources and pieces (default: a temporary folder)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Cut.h"
#include "images/Bitmap.h"
#include "images/System.h"

namespace fs = std::filesystem;

namespace {

struct BenchCase {
    const char* name;
    int width, height;  // of the 24-bit source
    std::int16_t x, y;  // of a piece
    int repeats;
};

const BenchCase cases[] = {
    {"band", 100000, 100, 10, 10, 5},
    {"square", 4096, 4096, 100, 100, 21},
};

constexpr int depth = 32;

std::int64_t sourceRowSize(int width) { return (std::int64_t(width) * 3 + 3) / 4 * 4; }
std::int64_t sourcePixelBytes(const BenchCase& c) { return sourceRowSize(c.width) * c.height; }
std::int64_t pieceFileSize(const BenchCase& c) { return 54 + std::int64_t(c.x) * c.y * depth / 8; }
int pieceCount(const BenchCase& c) { return (c.width + c.x - 1) / c.x; }

void put16(std::uint8_t* p, std::uint32_t v) { p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); }
void put32(std::uint8_t* p, std::uint32_t v) { put16(p, v); put16(p + 2, v >> 16); }

// A bottom-up 24-bit BMP of noise, written a row at a time so that this process stays small.
void writeSource(const std::string& path, const BenchCase& c)
{
    std::uint8_t header[54] = {'B', 'M'};
    const std::uint32_t pixels = std::uint32_t(sourcePixelBytes(c));
    put32(header + 2, 54 + pixels);
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, std::uint32_t(c.width));
    put32(header + 22, std::uint32_t(c.height));
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, pixels);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fwrite(header, 1, sizeof header, file);
    std::mt19937 random(1);
    std::vector<std::uint8_t> row(std::size_t(sourceRowSize(c.width)));
    for (int y = 0; y < c.height; ++y) {
        std::generate(row.begin(), row.end(), [&] { return std::uint8_t(random()); });
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

class BenchWindow : public CutWindow {
public:
    BenchWindow(Text input, Text folder, std::int16_t x, std::int16_t y)
        : input_(std::move(input)), folder_(std::move(folder)), x_(x), y_(y)
    {
    }
    Text inputFile() override { return input_; }
    Text folder() override { return folder_; }
    void setFolder(const Text& text) override { folder_ = text; }
    Text prefix() override { return "piece"; }
    std::int16_t pieceWidth() override { return x_; }
    std::int16_t pieceHeight() override { return y_; }
    int messageBox(const Text& text, const Text&, std::uint32_t) override
    {
        std::fprintf(stderr, "cut refused: %s\n", text.c_str());
        std::exit(1);
    }

private:
    Text input_, folder_;
    std::int16_t x_, y_;
};

void cutOnce(const std::string& source, const std::string& folder, const BenchCase& c)
{
    BenchWindow window(source, folder + "\\", c.x, c.y);
    cutImage(window);
}

// The same files of the same sizes with open, write and close: the floor for the cut.
void writePlain(const std::string& folder, const BenchCase& c)
{
    const std::vector<char> bytes(std::size_t(pieceFileSize(c)), 'x');
    const int count = pieceCount(c);
    for (int n = 1; n <= count; ++n) {
        const std::string name = folder + "/piece" + std::to_string(n) + ".bmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
            std::perror(name.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
}

double secondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median time of each run, the runs taken in turn so that a drift of the disk's speed
// weighs on all alike; one warming round first creates the files.
std::vector<double> alternatingMedians(int repeats, const std::vector<std::function<void()>>& runs)
{
    for (const auto& run : runs)
        run();
    std::vector<std::vector<double>> times(runs.size());
    for (int i = 0; i < repeats; ++i)
        for (std::size_t r = 0; r < runs.size(); ++r)
            times[r].push_back(secondsOf(runs[r]));
    std::vector<double> medians;
    for (auto& t : times)
        medians.push_back(median(t));
    return medians;
}

// What this process holds now; a child made by fork starts with these pages.
long residentKib()
{
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The peak resident size of one cut in a child of its own, so that no earlier peak of this
// process counts. The child starts with this process's resident pages, kept few.
long cutPeakKib(const std::string& source, const std::string& folder, const BenchCase& c)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        try {
            cutOnce(source, folder, c);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cut failed: %s\n", e.what());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the measured cut failed\n");
        std::exit(1);
    }
    return usage.ru_maxrss;
}

struct Files {
    std::string source, cutFolder, plainFolder;
};

Files prepare(const fs::path& workdir, const BenchCase& c)
{
    const Files files{(workdir / (std::string(c.name) + ".bmp")).string(),
                      (workdir / (std::string(c.name) + "-cut")).string(),
                      (workdir / (std::string(c.name) + "-plain")).string()};
    writeSource(files.source, c);
    fs::create_directories(files.cutFolder);
    fs::create_directories(files.plainFolder);
    return files;
}

void timeCase(const BenchCase& c, const Files& files, long peakKib, long baseKib)
{
    const int pieces = pieceCount(c);
    const std::vector<double> medians = alternatingMedians(c.repeats, {
        [&] { cutOnce(files.source, files.cutFolder, c); },
        [&] { writePlain(files.plainFolder, c); },
        [&] { TBitmap image; image.loadFromFile(files.source); },
    });
    const double cut = medians[0], plain = medians[1], load = medians[2];

    const double mib = 1024.0 * 1024.0;
    const double budget = double(sourcePixelBytes(c)) + double(c.x) * c.y * depth / 8 + 8 * mib;
    std::printf("%s: %dx%d 24-bit source, %dx%d pieces, %d files of %lld bytes\n", c.name, c.width, c.height,
                c.x, c.y, pieces, static_cast<long long>(pieceFileSize(c)));
    std::printf("  cut    %10.0f pieces/s  (%.4f s; the load alone %.4f s)\n", pieces / cut, cut, load);
    std::printf("  plain  %10.0f pieces/s  (%.4f s)\n", pieces / plain, plain);
    std::printf("  ratio  %.2f (cut / plain), %.2f without the load   goal <= 1.3\n", cut / plain,
                (cut - load) / plain);
    std::printf("  peak   %.1f MiB (of it %.1f MiB the process before the cut), budget %.1f MiB"
                " = source pixels %.1f + piece + 8   %s\n",
                peakKib / 1024.0, baseKib / 1024.0, budget / mib, sourcePixelBytes(c) / mib,
                peakKib * 1024.0 <= budget ? "ok" : "OVER");
    // For scripts/bench, which times another tool on the same source.
    std::printf("result %s source=%s width=%d x=%d y=%d pieces=%d cut_seconds=%.6f\n", c.name,
                files.source.c_str(), c.width, c.x, c.y, pieces, cut);
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path workdir;
    bool keep = false;
    if (argc == 3 && std::strcmp(argv[1], "--workdir") == 0) {
        workdir = argv[2];
        keep = true;
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--workdir DIR]\n", argv[0]);
        return 2;
    } else {
        workdir = fs::temp_directory_path() / ("cut-bench-" + std::to_string(getpid()));
    }
    fs::create_directories(workdir);
    sys::overrideDisplayDepth(depth);

    try {
        // Every peak first, while this process is still small: the timed runs grow it.
        std::vector<Files> files;
        std::vector<long> peaks, bases;
        for (const BenchCase& c : cases) {
            files.push_back(prepare(workdir, c));
            bases.push_back(residentKib());
            peaks.push_back(cutPeakKib(files.back().source, files.back().cutFolder, c));
        }
        for (std::size_t i = 0; i < std::size(cases); ++i)
            timeCase(cases[i], files[i], peaks[i], bases[i]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cut failed: %s\n", e.what());
        return 1;
    }
    if (!keep)
        fs::remove_all(workdir);
    return 0;
}
