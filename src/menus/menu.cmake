# The popup menu's further sources.
target_sources(duredudi_objs PRIVATE)
