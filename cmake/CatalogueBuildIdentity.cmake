# Writes the header that names this build of the catalogue's code: a digest
# of its sources (paths relative to ROOT) and of SETTINGS. The header is
# rewritten only when the digest changes, so an unchanged build compiles
# nothing again.
#
#   cmake -DROOT=<source dir> -DOUT=<header> -DFILES=<file;...> -DSETTINGS=<text> -P CatalogueBuildIdentity.cmake
set(text "${SETTINGS}\n")
list(SORT FILES)
foreach(file IN LISTS FILES)
  file(SHA256 "${file}" digest)
  file(RELATIVE_PATH name "${ROOT}" "${file}")
  string(APPEND text "${name} ${digest}\n")
endforeach()
string(SHA256 identity "${text}")
get_filename_component(folder "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${OUT}.new" "// Made by cmake/CatalogueBuildIdentity.cmake.\n#define TESSARY_CATALOGUE_BUILD \"${identity}\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
