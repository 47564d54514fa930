// vellarin_lookup_docs_gen WHAT TEMPLATE OUTPUT: fills the template of one of
// vellarin-lookup's made files from the tool's own tables and writes it to
// OUTPUT. WHAT is bash, zsh, fish or powershell (a completion script) or man
// (the manual page). Run by the build; OUTPUT is replaced whole or left as it was.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "completion_scripts.h"
#include "manual_page.h"
#include "text_template.h"
#include "write_atomically.h"

namespace {

constexpr const char* kName = "vellarin_lookup_docs_gen";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
    return 1;
}

bool ReadWhole(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    text = whole.str();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: vellarin_lookup_docs_gen bash|zsh|fish|powershell|man TEMPLATE OUTPUT");
    const std::string what = argv[1];
    const std::string template_path = argv[2];
    if (what != "bash" && what != "zsh" && what != "fish" && what != "powershell" && what != "man")
        return Fail("unknown file '" + what + "'; use bash, zsh, fish, powershell or man");

    std::string error;
    std::string template_text;
    if (!ReadWhole(template_path, template_text, error))
        return Fail(error);

    std::string made;
    if (what == "man") {
        made = lookup::FillTemplate(template_text, template_path, lookup::ManualFillings(), error);
    } else {
        const lookup::Shell shell = what == "bash"   ? lookup::Shell::bash
                                    : what == "zsh"  ? lookup::Shell::zsh
                                    : what == "fish" ? lookup::Shell::fish
                                                     : lookup::Shell::powershell;
        made = lookup::CompletionScript(shell, lookup::ToolCompletionLists(), template_text, template_path, error);
    }
    if (!error.empty())
        return Fail(error);
    if (!WriteFileAtomically(argv[3], made, error))
        return Fail(error);
    return 0;
}
