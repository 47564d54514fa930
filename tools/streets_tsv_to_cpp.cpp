// streets_tsv_to_cpp <in.tsv> <out.cpp>
//
// Turns the street index file into the source of the `streets` table. On the
// first bad line it reports "FILE:LINE: reason" and fails without creating or
// touching the output: the text is written to a temporary file beside the
// output and renamed over it only once it is complete.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "street_tsv.h"

namespace {

std::string base_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool read_file(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes text to a fresh temporary file in the output's directory and renames
// it to path. On any failure the temporary file is removed and path is left
// as it was.
bool write_atomically(const std::string& path, const std::string& text, std::string& problem)
{
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        problem = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            problem = "cannot write " + temp + ": " + std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; the generated source is ordinary text.
    if (fchmod(fd, 0644) != 0 || close(fd) != 0) {
        problem = "cannot write " + temp + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        problem = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

int run(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: streets_tsv_to_cpp <in.tsv> <out.cpp>\n";
        return 2;
    }
    const std::string in_path = argv[1];
    const std::string out_path = argv[2];

    std::string text;
    if (!read_file(in_path, text)) {
        std::cerr << base_name(in_path) << ": cannot read " << in_path << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    const street_tsv::Conversion conversion = street_tsv::convert(text);
    if (!conversion.ok()) {
        std::cerr << base_name(in_path) << ':' << conversion.line << ": " << conversion.error << '\n';
        return 1;
    }
    std::string problem;
    if (!write_atomically(out_path, conversion.source, problem)) {
        std::cerr << "streets_tsv_to_cpp: " << problem << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "streets_tsv_to_cpp: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "streets_tsv_to_cpp: unexpected failure\n";
    }
    return 1;
}
