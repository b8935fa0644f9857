# atl_windows tests
