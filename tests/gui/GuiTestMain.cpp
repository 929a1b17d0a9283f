// The GUI tests' entry: GoogleTest's own options, then ours:
//   --slicer=PATH --slicer-nolayout=PATH [--screenshot=PATH] [--no-desktop]
// Unix paths are taken as Wine names them.
//
// Wine without a window manager draws no caption bar and handles no click on it, so the
// run moves into a virtual desktop of Wine's own, where Wine manages the windows like
// Windows does. The desktop's launcher does not pass on the exit code: the run inside
// writes it to a file, which this outer run returns.

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiDriver.h"
#include "GuiOptions.h"

namespace {

GuiOptions options;

constexpr const char* desktop = "/desktop=slicer-tests,1280x1024";
// Below CTest's timeout, so that a hung run is ended here, with everything it started.
constexpr DWORD desktopRunTimeoutMs = 9 * 60 * 1000;

std::string driverPath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string driverFolder()
{
    std::string path = driverPath();
    return path.substr(0, path.find_last_of("\\/") + 1);
}

bool takeOption(const char* argument, const char* name, std::string& value)
{
    std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0 || argument[length] != '=')
        return false;
    value = argument + length + 1;
    return true;
}

std::string quoted(const std::string& argument)
{
    return "\"" + argument + "\"";
}

// Runs this program again inside the virtual desktop with the same arguments; its exit code.
int runInDesktop(int argc, char** argv)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    const std::string resultFile = std::string(folder) + "gui_tests-" + std::to_string(GetCurrentProcessId()) + ".result";
    DeleteFileA(resultFile.c_str());

    std::string commandLine = std::string("explorer.exe ") + desktop + " " + quoted(driverPath());
    for (int i = 1; i < argc; ++i)
        commandLine += " " + quoted(argv[i]);
    commandLine += " " + quoted("--exit-code-file=" + resultFile);

    // The desktop, the run inside it and every program that the run starts share one job,
    // which ends them all if the run hangs.
    gui::OwnedHandle job(CreateJobObjectA(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits));

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &started)) {
        std::cerr << "cannot start the desktop: error " << GetLastError() << "\n";
        return 1;
    }
    gui::OwnedHandle process(started.hProcess), thread(started.hThread);
    AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(thread.get());
    if (WaitForSingleObject(process.get(), desktopRunTimeoutMs) != WAIT_OBJECT_0) {
        std::cerr << "the run inside the desktop did not end within " << desktopRunTimeoutMs / 1000 << " s\n";
        TerminateJobObject(job.get(), 1);
        return 1;
    }

    int code = 1;
    std::ifstream result(resultFile);
    if (!(result >> code)) {
        std::cerr << "the run inside the desktop left no exit code\n";
        return 1;
    }
    result.close();
    DeleteFileA(resultFile.c_str());
    return code;
}

}  // namespace

const GuiOptions& guiOptions()
{
    return options;
}

int main(int argc, char** argv)
{
    std::string exitCodeFile;
    bool inDesktop = true;
    for (int i = 1; i < argc; ++i) {
        takeOption(argv[i], "--exit-code-file", exitCodeFile);
        if (std::strcmp(argv[i], "--no-desktop") == 0)
            inDesktop = false;
    }
    if (inDesktop && exitCodeFile.empty())
        return runInDesktop(argc, argv);

    testing::InitGoogleTest(&argc, argv);
    options.screenshot = driverFolder() + "main-window.bmp";
    for (int i = 1; i < argc; ++i) {
        std::string ignored;
        if (!takeOption(argv[i], "--slicer", options.slicer) &&
            !takeOption(argv[i], "--slicer-nolayout", options.slicerWithoutLayout) &&
            !takeOption(argv[i], "--screenshot", options.screenshot) &&
            !takeOption(argv[i], "--exit-code-file", ignored) && std::strcmp(argv[i], "--no-desktop") != 0) {
            std::cerr << "unknown argument: " << argv[i] << "\n";
            return 2;
        }
    }
    int code = 2;
    if (options.slicer.empty() || options.slicerWithoutLayout.empty())
        std::cerr << "usage: gui_tests --slicer=PATH --slicer-nolayout=PATH [--screenshot=PATH] [--no-desktop]\n";
    else
        code = RUN_ALL_TESTS();
    if (!exitCodeFile.empty())
        std::ofstream(exitCodeFile) << code << "\n";
    return code;
}
