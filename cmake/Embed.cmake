# Writes a C++ source holding the given files' bytes and a lookup by file name.
# ELSEWHERE names files the program carries another way (the Windows icon,
# in the program file's own resources): listed as built in, without bytes.
# Run as: cmake -DOUTPUT=out.cpp -DFILES="a;b" [-DELSEWHERE="c"] -P Embed.cmake
set(entries "")
set(arrays "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char kFile${index}[] = {${bytes} 0};\n")
  string(APPEND entries "    {\"${name}\", {kFile${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
foreach(name IN LISTS ELSEWHERE)
  string(APPEND entries "    {\"${name}\", {}},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the built-in files; do not edit.
#include <string_view>

#include \"framework/Resources.h\"

namespace velthane {
namespace {
${arrays}
struct Entry {
  std::string_view name;
  std::string_view bytes;
};
constexpr Entry kEntries[] = {
${entries}};
}  // namespace

std::string_view BuiltInFile(std::string_view name) {
  for (const Entry& entry : kEntries)
    if (entry.name == name) return entry.bytes;
  return {};
}

bool IsBuiltIn(std::string_view name) {
  for (const Entry& entry : kEntries)
    if (entry.name == name) return true;
  return false;
}

}  // namespace velthane
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
