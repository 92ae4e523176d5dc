method m()
x=1
        s = "🤷 😀"   





   y  =  2
end
