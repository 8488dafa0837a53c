# How the browser build shows a modal box. A box's exec() runs a nested event
# loop, which a browser's one-way event loop can only have through Asyncify:
# the functions on the way to a box are rewritten so that they can stop and
# resume.
target_link_options(renvik PRIVATE "SHELL:-s ASYNCIFY")
