// Any bytes as an input file: load them, copy what loaded into a piece as a cut does, and
// save the piece. Only the load's and the save's own exceptions may come out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "images/Bitmap.h"
#include "images/Exception.h"
#include "images/Rect.h"

namespace {

// Files of this process, so that parallel jobs do not share them; removed at exit.
class ScratchFiles {
public:
    ScratchFiles()
    {
        const std::string stem = (std::filesystem::temp_directory_path() / "fuzz_load-").string()
                                 + std::to_string(::getpid());
        input = stem + "-input.bmp";
        piece = stem + "-piece.bmp";
    }
    ~ScratchFiles()
    {
        std::remove(input.c_str());
        std::remove(piece.c_str());
    }

    std::string input, piece;
};

bool writeInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFiles files;
    if (!writeInput(files.input, data, size))
        return 0;
    try {
        TBitmap source;
        source.loadFromFile(files.input);
        const std::int32_t width = std::min(source.width(), 100), height = std::min(source.height(), 100);
        TBitmap piece;
        piece.setWidth(width);
        piece.setHeight(height);
        piece.canvas().copyRect(Rect{0, 0, width, height}, source.canvas(), Rect{0, 0, width, height});
        piece.saveToFile(files.piece);
    } catch (const Exception&) {
    }
    return 0;
}
