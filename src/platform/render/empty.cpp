// keeps the library non-empty while its corner is being built
