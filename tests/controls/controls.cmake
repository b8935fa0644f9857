# The simple controls: each test executable drives its component through a
# real window (or a windowless host) under the shared display.
