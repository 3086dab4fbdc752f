# The framework's modules compiled once per configuration that test and
# benchmark programs share, instead of once in every program that links them.
# Each static library keeps the modules PRIVATE (so their sources are not
# compiled again downstream); its interface target hands the include paths and
# definitions on to the programs that link it.

# The framework once more, in the plug-in's own configuration but with every
# framework assertion compiled in and logged (JUCE_LOG_ASSERTIONS) and VST3
# hosting switched on. The gallery's checking programs link the product's
# objects (the same ones the plug-in ships) against it, so misuse of the
# framework while building, painting and tearing down styles, views, the head
# strip and the editor fails their run without the product being compiled a
# second time; the bundle tests and the hosted runner load the built VST3
# through it. Only switches that leave every class's layout as it is differ
# from the product's build (no JUCE_DEBUG: its leak detectors would add
# members); leaks are LeakSanitizer's job in the checking programs.
add_library(carrovane_checked_framework STATIC)
target_link_libraries(carrovane_checked_framework PRIVATE
    juce::juce_audio_utils juce::juce_audio_processors juce::juce_dsp juce::juce_gui_extra
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(carrovane_checked_framework PUBLIC
    $<TARGET_PROPERTY:Carrovane,COMPILE_DEFINITIONS> JUCE_LOG_ASSERTIONS=1 JUCE_PLUGINHOST_VST3=1)
target_include_directories(carrovane_checked_framework PUBLIC
    $<TARGET_PROPERTY:Carrovane,INCLUDE_DIRECTORIES>)
# -O1 after the build type's -O3: a quicker compile for a test-only build. The
# hosted runner's instruction counts are taken inside the bundle, which keeps
# the product's own flags.
target_compile_options(carrovane_checked_framework PRIVATE -O1)

# Hosting VST3 bundles (the bundle tests and the hosted runner).
add_library(carrovane_vst3_host INTERFACE)
target_link_libraries(carrovane_vst3_host INTERFACE
    carrovane_checked_framework juce::juce_recommended_config_flags ${CMAKE_DL_LIBS})

if(CARROVANE_BUILD_TESTS)
    # The product's objects as an archive, so each checking program takes only
    # the ones it uses.
    add_library(carrovane_checked_product STATIC $<TARGET_OBJECTS:carrovane_product>)
    target_link_libraries(carrovane_checked_product PUBLIC carrovane_checked_framework ${CMAKE_DL_LIBS})

    add_library(carrovane_checked INTERFACE)
    target_link_libraries(carrovane_checked INTERFACE carrovane_checked_product)
endif()
