# The simple scroll menu and its entry list.
