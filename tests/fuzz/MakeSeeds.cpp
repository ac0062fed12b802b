// Writes seed archives for the extractor's fuzz entries with the project's own RAR writers.
#include "rarpack/Rar5Writer.h"
#include "rarpack/RarWriter.h"
#include <string>
#include <vector>

using rarpack::Entry;
using rarpack::HostOs;

int main(int argc, char **argv)
{
    // The one argument is the target directory, used as a plain path prefix; it is not created
    // here.
    if (argc != 2)
        return 1;
    const std::string dir = argv[1];
    auto file = [](const std::string &name, const std::string &data) {
        Entry e;
        e.name = name;
        e.data = data;
        return e;
    };
    Entry folder;
    folder.type = Entry::Type::Folder;
    folder.name = "sub";
    Entry link;
    link.type = Entry::Type::Symlink;
    link.name = "sub/l";
    link.data = "../a.txt";
    link.host = HostOs::Unix;
    Entry packed = file("c.bin", std::string(300, 'x') + "tail");
    packed.compressed = true;
    // Solid data builds on the entry before it, so this one follows packed in its set.
    Entry solid = file("d.bin", "more bytes for the solid road");
    solid.compressed = true;
    solid.solid = true;
    // The name has multi-byte UTF-8 in a folder part that gets no folder entry of its own.
    Entry unicode = file("\xe6\x96\x87\xe4\xbb\xb6/\xc3\xa9t\xc3\xa9.txt", "u");
    Entry unix = file("bin/run.sh", "#!/bin/sh\n");
    unix.host = HostOs::Unix;
    // Octal Unix mode of a regular file with rwxr-xr-x.
    unix.attributes = 0100755;
    const std::vector<std::vector<Entry>> sets = {
        {file("a.txt", "hello")},
        {folder, file("sub/b.txt", "inside"), link, file("a.txt", "top")},
        {packed, file("e.txt", "e")},
        {packed, solid},
        {unicode, unix},
        {},
    };
    int n = 0;
    for (const auto &set : sets) {
        rarpack::PackToFile(dir + "/seed4-" + std::to_string(n) + ".rar", set);
        std::vector<Entry> plain;
        // Copied by value, so clearing both flags for the RAR 5 archive leaves the set as it was.
        // Set 3 thus gives a packed and solid seed4-3.rar, but a seed5-3.rar with both flags off.
        for (Entry e : set) {
            e.compressed = e.solid = false;
            plain.push_back(e);
        }
        rarpack::PackToFile5(dir + "/seed5-" + std::to_string(n) + ".rar", plain);
        ++n;
    }
    return 0;
}
