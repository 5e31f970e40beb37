# Finds JDK 17 and its JNI with the VM library. Debian's JDK is not found by
# FindJNI without JAVA_HOME, so derive it from javac. Sets VELORIN_JNI_FOUND.
set(VELORIN_JNI_FOUND FALSE)
find_package(Java 17 QUIET COMPONENTS Development)
if(Java_FOUND)
  if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" _velorin_javac)
    cmake_path(GET _velorin_javac PARENT_PATH _velorin_jdk)
    cmake_path(GET _velorin_jdk PARENT_PATH JAVA_HOME)
  endif()
  # Only the VM: asking for the default components makes AWT required.
  find_package(JNI QUIET COMPONENTS JVM)
  if(JNI_FOUND AND TARGET JNI::JNI AND TARGET JNI::JVM)
    set(VELORIN_JNI_FOUND TRUE)
  endif()
endif()
