// The shared framework of the application and the command-line tool.
