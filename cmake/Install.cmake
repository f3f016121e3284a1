# Install layout and packaging live in one place so the build folder and an installed
# copy stay alike: <prefix>/bin/html-editor and <prefix>/share/html-editor/.
