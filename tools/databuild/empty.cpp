// keeps the builder library non-empty
