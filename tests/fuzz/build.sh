#!/bin/sh
# Builds the libFuzzer entries outside the project's build: tests/fuzz/build.sh [build folder].
# Needs clang 14 with its runtime (clang-14, libclang-rt-14-dev).
set -e
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$src/build/fuzz}
mkdir -p "$out"
cxx="clang++-14 -std=c++17 -g -O1 -I$src/apps"
san="-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
libs="$(pkg-config --cflags --libs libarchive libdeflate libunarr)"
$cxx $san -o "$out/fuzz_rarindex" "$src/tests/fuzz/FuzzRarIndex.cpp" "$src/tests/fuzz/Reseal.cpp" "$src/apps/extractor/RarIndex.cpp" $libs
$cxx $san -o "$out/fuzz_entrypath" "$src/tests/fuzz/FuzzEntryPath.cpp" "$src/apps/extractor/EntryPath.cpp"
$cxx $san -o "$out/fuzz_extract" "$src/tests/fuzz/FuzzExtract.cpp" "$src/tests/fuzz/Reseal.cpp" "$src/apps/extractor/Extractor.cpp" \
    "$src/apps/extractor/EntryPath.cpp" "$src/apps/extractor/RarIndex.cpp" $libs
# The _resealed forms mend the header checksums of each mutated archive before the run.
$cxx $san -DFUZZ_RESEAL -o "$out/fuzz_extract_resealed" "$src/tests/fuzz/FuzzExtract.cpp" "$src/tests/fuzz/Reseal.cpp" \
    "$src/apps/extractor/Extractor.cpp" "$src/apps/extractor/EntryPath.cpp" "$src/apps/extractor/RarIndex.cpp" $libs
$cxx $san -DFUZZ_RESEAL -o "$out/fuzz_rarindex_resealed" "$src/tests/fuzz/FuzzRarIndex.cpp" "$src/tests/fuzz/Reseal.cpp" \
    "$src/apps/extractor/RarIndex.cpp" $libs
# The package's config.xml reader, the INI texts and the registry file, through Qt.
qt="$(pkg-config --cflags --libs Qt6Core)"
$cxx $san -fPIC -I"$src/src" -o "$out/fuzz_config" "$src/tests/fuzz/FuzzConfigText.cpp" \
    "$src/apps/demohost/demo/AppConfig.cpp" "$src/apps/demohost/demo/IniText.cpp" \
    "$src/src/platform/registry/Registry.cpp" $qt
# The store server's reading of request heads.
$cxx $san -o "$out/fuzz_storehead" "$src/tests/fuzz/FuzzStoreHead.cpp" "$src/apps/store/HeadDeadlineServer.cpp" \
    $(pkg-config --cflags --libs cpp-httplib) -lssl -lcrypto -lz -lbrotlienc -lbrotlidec -lpthread
# The online service's answers through the platform's HTTP request object.
$cxx $san -fPIC -I"$src/src" -o "$out/fuzz_service" "$src/tests/fuzz/FuzzServiceAnswer.cpp" \
    "$src/src/platform/onlineservice/HttpTalvoApi.cpp" "$src/src/platform/http/HttpRequest.cpp" \
    "$src/src/platform/http/CurlGlobal.cpp" "$src/src/platform/http/CurlHandles.cpp" \
    "$src/src/platform/error/OrbaError.cpp" "$src/src/platform/error/ErrorNumbers.cpp" \
    $(pkg-config --cflags --libs Qt6Core libcurl) -lpthread
$cxx -o "$out/make_seeds" "$src/tests/fuzz/MakeSeeds.cpp" "$src/apps/rarpack/RarWriter.cpp" \
    "$src/apps/rarpack/Rar5Writer.cpp" "$src/apps/rarpack/Crc32.cpp" -lz
mkdir -p "$out/seeds/rar"
"$out/make_seeds" "$out/seeds/rar"
