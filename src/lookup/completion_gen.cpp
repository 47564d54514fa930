// vellarin_completion_gen SHELL OUTPUT: writes the completion script of
// vellarin-lookup for SHELL (bash, zsh or fish) to OUTPUT, from the tool's
// own tables. Run by the build; OUTPUT is replaced whole or left as it was.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "completion_scripts.h"

namespace {

constexpr const char* kName = "vellarin_completion_gen";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
    return 1;
}

// Writes `text` next to `path` and renames it into place.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int write_errno = errno;
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write " + temporary + ": " + std::strerror(written ? errno : write_errno);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: vellarin_completion_gen bash|zsh|fish OUTPUT");
    const std::string shell = argv[1];
    if (shell != "bash" && shell != "zsh" && shell != "fish")
        return Fail("unknown shell '" + shell + "'; use bash, zsh or fish");

    std::string problem;
    const lookup::CompletionLists lists = lookup::ToolCompletionLists(problem);
    if (problem.empty())
        problem = lookup::CheckCompletionLists(lists);
    if (!problem.empty())
        return Fail(problem);

    const std::string script = shell == "bash"  ? lookup::BashCompletionScript(lists)
                               : shell == "zsh" ? lookup::ZshCompletionScript(lists)
                                                : lookup::FishCompletionScript(lists);
    std::string error;
    if (!WriteWhole(argv[2], script, error))
        return Fail(error);
    return 0;
}
