# Metadata.cmake -- the package's metadata from the build settings: the AppStream metainfo, the
# Debian copyright and changelog, and lintian's notes for a maintainer left without an address.
# Included by dist/CMakeLists.txt and by the test of these files (tests/dist).

# The maintainer when the packager names none: no person, no address.
set(VELMORA_DEFAULT_MAINTAINER "Velmora developers")

# velmora_dist_metadata(<folder of the .in files> <output folder>) writes the files from
# VELMORA_MAINTAINER, VELMORA_HOMEPAGE, VELMORA_BUGTRACKER and VELMORA_SCREENSHOTS_URL. An empty
# address leaves out its field: no home page, no bug tracker, no screenshots. A maintainer
# without an address in angle brackets keeps the changelog's trailer parseable ("Name <>") and
# gets lintian-overrides, for lintian wants an address in both places.
function(velmora_dist_metadata src out)
  set(urls "")
  foreach(kind homepage bugtracker)
    string(TOUPPER ${kind} setting)
    set(url "${VELMORA_${setting}}")
    if(url)
      string(REPLACE "&" "&amp;" url "${url}")
      string(APPEND urls "\n  <url type=\"${kind}\">${url}</url>")
    endif()
  endforeach()
  set(shots "")
  if(VELMORA_SCREENSHOTS_URL)
    string(REPLACE "&" "&amp;" base "${VELMORA_SCREENSHOTS_URL}")
    string(REGEX REPLACE "/+$" "" base "${base}")
    set(captions
        "home|Your flagship in its home system"
        "galaxy-overview|The galaxy map: explored systems, yours in green"
        "system-view|Choosing where the fleet goes in a system view"
        "fight|A fight between two fleets"
        "warp|The fleet in the warp tunnel")
    string(APPEND shots "\n  <screenshots>")
    set(type " type=\"default\"")
    foreach(entry ${captions})
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 name)
      list(GET parts 1 caption)
      string(APPEND shots "\n    <screenshot${type}>\n      <caption>${caption}</caption>"
             "\n      <image type=\"source\" width=\"818\" height=\"614\">${base}/${name}.png</image>"
             "\n    </screenshot>")
      set(type "")
    endforeach()
    string(APPEND shots "\n  </screenshots>")
  endif()
  set(VELMORA_METAINFO_URLS "${urls}")
  set(VELMORA_METAINFO_SCREENSHOTS "${shots}")
  configure_file(${src}/io.github.velmora.velmora.metainfo.xml.in ${out}/io.github.velmora.velmora.metainfo.xml
                 @ONLY)

  set(VELMORA_COPYRIGHT_SOURCE "")
  if(VELMORA_HOMEPAGE)
    set(VELMORA_COPYRIGHT_SOURCE "\nSource: ${VELMORA_HOMEPAGE}")
  endif()
  configure_file(${src}/copyright.in ${out}/copyright @ONLY)

  set(VELMORA_CHANGELOG_MAINTAINER "${VELMORA_MAINTAINER}")
  set(overrides ${out}/lintian-overrides)
  if(VELMORA_MAINTAINER MATCHES "<[^<>@ ]+@[^<>@ ]+>")
    file(REMOVE ${overrides})
  else()
    string(STRIP "${VELMORA_MAINTAINER}" name)
    set(VELMORA_CHANGELOG_MAINTAINER "${name} <>")
    file(WRITE ${overrides}
         "# This package was built without a maintainer address (VELMORA_MAINTAINER names no one\n"
         "# to write to), so its control file and changelog name the maintainer only.\n"
         "velmora: malformed-contact Maintainer *\n"
         "velmora: bogus-mail-host-in-debian-changelog ${name} <> *\n")
  endif()
  configure_file(${src}/changelog.in ${out}/changelog @ONLY)
endfunction()
