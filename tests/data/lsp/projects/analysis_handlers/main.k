method on_tick()
    window.title = program.product_name
end
method on_key_down(int32 key, int32 mod) override
    system.io.file_exists("a")
end
program.exe = "x"
