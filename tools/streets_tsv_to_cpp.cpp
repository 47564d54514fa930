// streets_tsv_to_cpp [--offsets] <in.tsv> <out.cpp>
//
// Turns the street index file into the source of the `streets` table, or
// with --offsets of the same records as offsets into one block of text
// (kStreetRows, for the terminal tool). On the
// first bad line it reports "FILE:LINE: reason" and fails without creating or
// touching the output: the text is written to a temporary file beside the
// output and renamed over it only once it is complete.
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
#include "write_atomically.h"

namespace {

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Run(int argc, char** argv)
{
    const bool offsets = argc == 4 && std::string(argv[1]) == "--offsets";
    if (argc != 3 && !offsets) {
        std::cerr << "usage: streets_tsv_to_cpp [--offsets] <in.tsv> <out.cpp>\n";
        return 2;
    }
    const std::string in_path = argv[argc - 2];
    const std::string out_path = argv[argc - 1];

    std::string text;
    if (!ReadFile(in_path, text)) {
        std::cerr << BaseName(in_path) << ": cannot read " << in_path << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    const street_tsv::Conversion conversion = offsets ? street_tsv::ConvertToOffsets(text) : street_tsv::Convert(text);
    if (!conversion.Ok()) {
        std::cerr << BaseName(in_path) << ':' << conversion.line << ": " << conversion.error << '\n';
        return 1;
    }
    std::string problem;
    if (!WriteFileAtomically(out_path, conversion.source, problem)) {
        std::cerr << "streets_tsv_to_cpp: " << problem << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "streets_tsv_to_cpp: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "streets_tsv_to_cpp: unexpected failure\n";
    }
    return 1;
}
