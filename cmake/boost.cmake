# Boost is header-only for us. The cross compiler must never see the Linux
# /usr/include, so the build tree gets a folder that holds only a "boost" link.
find_path(BOOST_HOST_HEADERS boost/version.hpp
          PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BOOST_HOST_HEADERS)
  message(FATAL_ERROR "Boost headers not found (install libboost-dev)")
endif()
set(BOOST_SHIM_DIR ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${BOOST_SHIM_DIR})
file(CREATE_LINK ${BOOST_HOST_HEADERS}/boost ${BOOST_SHIM_DIR}/boost SYMBOLIC)

add_library(boost_headers INTERFACE)
target_include_directories(boost_headers SYSTEM INTERFACE ${BOOST_SHIM_DIR})
target_compile_definitions(boost_headers INTERFACE BOOST_ALL_NO_LIB)
