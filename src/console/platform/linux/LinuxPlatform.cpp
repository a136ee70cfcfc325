// The real Linux platform is put together here.
