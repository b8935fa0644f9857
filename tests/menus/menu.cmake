# The popup menu.
